#include "imageview/gestures/view_gestures.h"

#include "imageview/view/lumivex_view.h"

namespace qm {
namespace {

// Both edges count as inside.
QPoint Limited(QPoint point, const TRect& box) {
    return {std::max(box.Left, std::min(point.x(), box.Right)), std::max(box.Top, std::min(point.y(), box.Bottom))};
}

}  // namespace

ViewGestures::ViewGestures(TLumivexView& view, PointerTrack& track)
    : view_(view), track_(track), navigation_(view), selection_(view, track), layers_(view) {}

bool ViewGestures::Accepts(const PointerEvent& press) const {
    if (press.IsLeft()) return true;
    if (press.IsDrag()) return false;
    return view_.GetMouseInteract().Has(miZoom) ||
           (press.IsRight() && view_.GetSelectionOptions().Has(iesoRightButtonSelectLayers));
}

QPoint ViewGestures::LimitToCurrentLayer(QPoint point) const {
    const TRect& box = view_.GetCurrentLayer().ClientAreaBox;
    return Limited(point, {box.Left, box.Top, box.Right + 1, box.Bottom + 1});
}

void ViewGestures::Press(const PointerEvent& event) {
    const QPoint limited = LimitToCurrentLayer(event.Pos);
    track_ = {.DownRaw = event.Pos,
              .DownImage = Limited(event.Pos, view_.GetViewport().ImageRect()),
              .Down = limited,
              .Last = limited,
              .LastRaw = event.Pos,
              .Rubber = limited};
    pressed_ = true;

    if (event.IsLeft()) selection_.Press(event);
    const bool picks = event.IsRight() && view_.GetSelectionOptions().Has(iesoRightButtonSelectLayers);
    if (event.IsLeft() || picks) layers_.Press(event);
    navigation_.Press(event);
}

void ViewGestures::Move(const PointerEvent& event) {
    track_.Last = track_.Rubber = LimitToCurrentLayer(event.Pos);
    if (event.IsDrag()) {
        Drag(event);
    } else {
        selection_.Hover(event);
        layers_.Hover(event);
        if (event.Pos != track_.LastRaw) navigation_.Hover(event);
    }
    if (selection_.IsOverSelectedPixel()) Fire(view_.OnMouseInSel);
    track_.LastRaw = event.Pos;
}

void ViewGestures::Drag(const PointerEvent& event) {
    if (!pressed_) return;
    navigation_.Drag(event);
    selection_.Drag(event);
    layers_.Drag(event);
}

void ViewGestures::Release(const PointerEvent& event) {
    track_.Last = LimitToCurrentLayer(event.Pos);
    if (event.IsLeft() && event.Pos != track_.LastRaw) Drag(event);
    if (!std::exchange(pressed_, false) && !event.IsRight()) return;

    if (navigation_.Release(event)) {
        selection_.Cancel();
    } else {
        selection_.Release(event);
    }
    layers_.Release(event);
}

}  // namespace qm
