// Selecting with the mouse: rectangles, ellipses, polygons, the lasso and the wand, and moving and resizing the result.
#pragma once

#include <optional>

#include "document/selection/area_selection.h"
#include "imageview/gestures/pointer_event.h"

namespace qm {

class TLumivexView;

// What is going on is kept in the selection's Activity, so whoever deselects also ends the gesture. Points are kept in
// pixels of the layer, where neither scrolling nor zooming moves them.
class SelectionGestures {
public:
    SelectionGestures(TLumivexView& view, PointerTrack& track) : view_(view), track_(track) {}

    void Press(const PointerEvent& event);
    void Drag(const PointerEvent& event);
    void Hover(const PointerEvent& event);
    void Release(const PointerEvent& event);
    // Ends a gesture that has changed nothing yet.
    void Cancel();

    bool IsOverSelectedPixel() const;

private:
    AreaSelection& Selection() const;
    QPoint ToLayer(QPoint client) const;
    QPoint SnappedToLastPoint(QPoint client) const;

    Grip GetSelectionGripAt(const PointerEvent& event) const;
    Grip HitSelectionGrip(QPoint client) const;
    bool CanMoveAt(const PointerEvent& event) const;

    void Begin(SelectionActivity activity);
    bool TakeHold(const PointerEvent& event, bool mayResize);
    void AddPolygonPoint(const PointerEvent& event);
    void DropOwnShape(const PointerEvent& event);
    void DragRectangle(const PointerEvent& event);
    void DragEllipse(const PointerEvent& event);
    void ShowChange();

    void FinishZoom();
    bool Finish(const PointerEvent& event);
    void SelectByWand(const PointerEvent& event);

    TLumivexView& view_;
    PointerTrack& track_;
    QPoint anchor_;  // the press; of a move, the last point
    bool dragged_ = false;
    std::size_t earlierPoints_ = 0;  // those of the polygons that were there before
    Grip grip_ = Grip::None;
    TRect startBox_;
    std::optional<AreaSelection> beforeZoom_;
};

}  // namespace qm
