// Getting around with the mouse: clicking to zoom, dragging the picture, and letting it glide after the pointer.
#pragma once

#include <optional>

#include "imageview/gestures/pointer_event.h"

namespace qm {

class TLumivexView;

// The zooms that a left and a right click lead to, in percent.
double NextZoomIn(double zoom);
double NextZoomOut(double zoom);

class NavigationGestures {
public:
    explicit NavigationGestures(TLumivexView& view) : view_(view) {}

    void Press(const PointerEvent& event);
    void Drag(const PointerEvent& event);
    void Hover(const PointerEvent& event);
    // True when it was a click that zooms, which then means nothing else.
    bool Release(const PointerEvent& event);

private:
    struct Grab {
        QPoint Pos;
        QPoint Origin;
    };

    void ZoomByClick(const PointerEvent& event);

    TLumivexView& view_;
    std::optional<Grab> grab_;
};

}  // namespace qm
