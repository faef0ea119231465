#include "document/viewport/view_axis.h"

#include <algorithm>

#include "platform/arithmetic.h"

namespace qm {
namespace {

int Limited(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, -ViewAxis::kFarthest, ViewAxis::kFarthest));
}

// The smallest n for which Trunc(n * factor) reaches `target`. The quotient alone can be one off in floating point.
int FirstReaching(int target, double factor) {
    const int guess = Limited(Ceil(target / factor));
    if (guess > 0 && Trunc((guess - 1) * factor) >= target) return guess - 1;
    return Trunc(guess * factor) < target ? guess + 1 : guess;
}

}  // namespace

void ViewAxis::Place(bool center) {
    ZoomedSize = Limited(Round(ImageSize * ZoomRatio()));
    DrawSize = std::min(ZoomedSize, ClientSize);
    Offset = center ? (ClientSize - DrawSize) / 2 : 0;
    UpdateVisibleRange();
}

void ViewAxis::UpdateVisibleRange() {
    DrawnSize = DrawSize;
    VisibleStart = 0;
    VisibleSize = 0;
    if (ZoomedSize == 0) return;

    const double scale = static_cast<double>(ImageSize) / ZoomedSize;
    // Enlarged, the first pixel is known exactly; rounding would miss it at zooms such as 110 %.
    VisibleStart = Zoom > 100.0 ? BitmapPixelAt(std::max(Origin, 0)) : Round(SnapToPixel(Origin) * scale);
    VisibleSize = std::clamp(ImageSize - VisibleStart, 0, Round(scale * DrawSize));
    if (Zoom <= 100.0) return;

    if (Zoomed(VisibleSize) < DrawSize && VisibleStart + VisibleSize < ImageSize) ++VisibleSize;
    DrawnSize = Zoomed(VisibleSize);
}

int ViewAxis::BitmapPixelAt(int zoomed) const {
    const int bitmap = Zoom > 100.0 ? Trunc(zoomed * InvZoomRatio()) : FirstReaching(zoomed, ZoomRatio());
    return std::min(bitmap, std::max(ImageSize - 1, 0));
}

int ViewAxis::FirstZoomedPixelOf(int bitmap) const {
    return Zoom > 100.0 ? FirstReaching(bitmap, InvZoomRatio()) : Trunc(bitmap * ZoomRatio());
}

int ViewAxis::SnapToPixel(int zoomed) const {
    zoomed = std::max(zoomed, 0);
    return zoomed < ZoomedSize && IsShown() ? FirstZoomedPixelOf(BitmapPixelAt(zoomed)) : zoomed;
}

int ViewAxis::ScreenToBitmap(int client) const {
    const int distance = Limited(client) - Offset;
    if (IsShown() && distance >= 0 && distance < DrawnSize) return BitmapPixelAt(SnapToPixel(Origin) + distance);
    return Limited(Trunc(distance * InvZoomRatio() + VisibleStart));
}

int ViewAxis::BitmapToScreen(int bitmap) const {
    const int start = SnapToPixel(Origin);
    const int distance = Limited(bitmap) - VisibleStart;
    if (IsShown() && distance >= 0 && distance < Trunc(DrawnSize * InvZoomRatio())) {
        return FirstZoomedPixelOf(bitmap) - start + Offset;
    }
    const double fromOrigin = static_cast<double>(bitmap) + Round(-start * InvZoomRatio());
    return Limited(Round(fromOrigin * ZoomRatio() + Offset));
}

int ViewAxis::AlignedToScreen(int bitmap) const {
    const int client = BitmapToScreen(bitmap);
    const int shown = ScreenToBitmap(client);
    return client + (shown < bitmap) - (shown > bitmap);
}

int ViewAxis::Zoomed(double length) const {
    return Limited(Trunc(length * ZoomRatio()));
}

int ViewAxis::OriginKeepingCenter(double newZoom) const {
    const int half = ClientSize / 2;
    const int center = Round((half + Origin - Offset) * InvZoomRatio());
    return Trunc(center * newZoom / 100.0 - half);
}

}  // namespace qm
