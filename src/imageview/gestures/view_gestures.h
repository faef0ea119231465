// Hands the mouse of an image view to the family of gestures that its interaction mode calls for.
#pragma once

#include "imageview/gestures/layer_gestures.h"
#include "imageview/gestures/navigation_gestures.h"
#include "imageview/gestures/selection_gestures.h"

namespace qm {

class ViewGestures {
public:
    // Keeps `track` up to date.
    ViewGestures(TLumivexView& view, PointerTrack& track);

    // Whether a press begins anything. None does while the left button is already held.
    bool Accepts(const PointerEvent& press) const;

    void Press(const PointerEvent& event);
    void Move(const PointerEvent& event);
    void Release(const PointerEvent& event);

    bool IsResizingLayer() const { return layers_.IsResizing(); }

private:
    QPoint LimitToCurrentLayer(QPoint point) const;
    void Drag(const PointerEvent& event);

    TLumivexView& view_;
    PointerTrack& track_;
    NavigationGestures navigation_;
    SelectionGestures selection_;
    LayerGestures layers_;
    bool pressed_ = false;  // a press was accepted and has not been released
};

}  // namespace qm
