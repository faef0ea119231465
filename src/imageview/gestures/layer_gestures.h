// Editing layers with the mouse: picking, moving, resizing, rotating, and placing the centre of the rotation.
#pragma once

#include <QUuid>

#include "document/layers/layer.h"
#include "document/selection/grip.h"
#include "imagecore/image_host.h"
#include "imageview/gestures/mouse_interact.h"
#include "imageview/gestures/pointer_event.h"

namespace qm {

class TLumivexView;

// Points are kept in pixels of the canvas, where neither scrolling nor zooming moves them.
class LayerGestures {
public:
    explicit LayerGestures(TLumivexView& view) : view_(view) {}

    void Press(const PointerEvent& event);
    void Drag(const PointerEvent& event);
    void Hover(const PointerEvent& event);
    void Release(const PointerEvent& event);

    bool IsResizing() const { return drag_.Kind == Kind::Resize; }

private:
    enum class Kind : std::uint8_t { None, Move, Resize, Rotate, MoveCenter };

    struct LayerDrag {
        LayerGestures::Kind Kind = Kind::None;
        QUuid Layer;     // a handler may remove or reorder layers during the drag
        QPoint Pressed;  // in client pixels
        QPoint Last;
        bool Changed = false;
        qm::Grip Grip = Grip::None;
        TRect StartBox;
        double HeightPerWidth = 1.0;
        double Angle = 0.0;
    };

    void Begin(Kind kind);
    void BeginResize(Grip grip);
    void Pick(QPoint position);
    void Notify(TIELayerEvent event);
    TIELayer* LayerToChange(TIEUndoSource undo);

    void Move(const PointerEvent& event, QPoint step);
    void Resize(const PointerEvent& event, QPoint point);
    void Rotate(const PointerEvent& event, QPoint step);
    void MoveCenter(const PointerEvent& event);
    void ShowRotateCursor(QPoint position);

    TLumivexView& view_;
    LayerDrag drag_;
};

}  // namespace qm
