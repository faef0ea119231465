#include "imageview/gestures/navigation_gestures.h"

#include <algorithm>
#include <array>
#include <utility>

#include "imageview/view/lumivex_view.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr std::array kZoomSteps{2.0, 5.0, 10.0, 25.0, 33.0, 50.0, 75.0, 100.0};

// The range reaches a little beyond both ends, so that the pointer need not touch the very edge.
int GlideTarget(int position, int clientSize, int maxOrigin) {
    if (clientSize <= 0) return 0;
    const double share = static_cast<double>(std::clamp(position, 0, clientSize - 1)) / clientSize;
    return Trunc((share - 0.02) * 1.05 * maxOrigin);
}

}  // namespace

double NextZoomIn(double zoom) {
    return zoom >= 100.0 ? zoom + 100.0 : *std::ranges::upper_bound(kZoomSteps, zoom);
}

double NextZoomOut(double zoom) {
    if (zoom >= 200.0) return zoom - 100.0;
    const auto notBelow = std::ranges::lower_bound(kZoomSteps, zoom);
    return notBelow == kZoomSteps.begin() ? kZoomSteps.front() : *std::prev(notBelow);
}

void NavigationGestures::Press(const PointerEvent& event) {
    grab_ = {event.Pos, view_.GetViewport().Origin()};
    if (event.IsLeft() && view_.GetMouseInteract().Has(miScroll) && view_.ImageScrollable())
        view_.ApplyCursor(crIEHand);
}

void NavigationGestures::Drag(const PointerEvent& event) {
    if (!grab_ || !view_.GetMouseInteract().Has(miScroll)) return;
    const QPoint origin = grab_->Origin - (event.Pos - grab_->Pos);
    view_.SetViewXY(origin.x(), origin.y());
}

void NavigationGestures::Hover(const PointerEvent& event) {
    if (!view_.GetMouseInteract().Has(miMovingScroll)) return;
    const QPoint last = view_.GetMaxOrigin();
    view_.StartSmoothScroll({GlideTarget(event.Pos.x(), view_.GetViewClientWidth(), last.x()),
                             GlideTarget(event.Pos.y(), view_.GetViewClientHeight(), last.y())});
}

bool NavigationGestures::Release(const PointerEvent& event) {
    const std::optional<Grab> grab = std::exchange(grab_, std::nullopt);
    const TIEMouseInteract modes = view_.GetMouseInteract();
    if (event.IsLeft() && modes.Has(miScroll)) view_.RestoreCursor();
    if (!grab || grab->Pos != event.Pos || !modes.Has(miZoom) || view_.IsEmpty()) return false;
    if (event.IsLeft() || event.IsRight()) ZoomByClick(event);
    return true;
}

void NavigationGestures::ZoomByClick(const PointerEvent& event) {
    double zoom = event.IsLeft() ? NextZoomIn(view_.GetZoom()) : NextZoomOut(view_.GetZoom());
    Fire(event.IsLeft() ? view_.OnZoomIn : view_.OnZoomOut, zoom);
    if (zoom != view_.GetZoomX() || zoom != view_.GetZoomY()) view_.ZoomAroundPoint(event.Pos.x(), event.Pos.y(), zoom);
}

}  // namespace qm
