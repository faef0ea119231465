#include "document/viewport/viewport.h"

#include <algorithm>

namespace qm {
namespace {

// A picture that overhangs the client area by more than this can be scrolled one bitmap pixel past its end, so that
// its last pixel can be seen whole.
constexpr int kSlightOverhang = 10;

bool Overhangs(const ViewAxis& axis) {
    return axis.Zoomed(axis.ImageSize) > axis.ClientSize + kSlightOverhang;
}

int MaxOrigin(const ViewAxis& axis, int extent) {
    const int last = extent - axis.ClientSize;
    return last < 0 || axis.ScreenToBitmap(last) == 0 ? 0 : last;
}

}  // namespace

Viewport Viewport::ActualSize(QSize imageSize, QPoint offset) {
    Viewport viewport;
    viewport.SetImageSize(imageSize);
    viewport.SetClientSize(imageSize, imageSize);
    viewport.UpdateImagePlacement();
    viewport.X.Offset = offset.x();
    viewport.Y.Offset = offset.y();
    return viewport;
}

void Viewport::SetImageSize(QSize size) {
    X.ImageSize = size.width();
    Y.ImageSize = size.height();
}

void Viewport::SetClientSize(QSize client, QSize control) {
    X.ClientSize = std::max(client.width(), 0);
    Y.ClientSize = std::max(client.height(), 0);
    X.ControlSize = control.width();
    Y.ControlSize = control.height();
}

void Viewport::UpdateImagePlacement() {
    X.Place(Center);
    Y.Place(Center);
}

void Viewport::SetOrigin(QPoint origin) {
    UpdateImagePlacement();
    const QPoint last = GetMaxOrigin();
    X.Origin = std::clamp(origin.x(), 0, last.x());
    Y.Origin = std::clamp(origin.y(), 0, last.y());
    UpdateImagePlacement();
}

void Viewport::ZoomKeepingCenter(double zoomX, double zoomY) {
    const QPoint origin(zoomX == X.Zoom ? X.Origin : X.OriginKeepingCenter(zoomX),
                        zoomY == Y.Zoom ? Y.Origin : Y.OriginKeepingCenter(zoomY));
    X.Zoom = zoomX;
    Y.Zoom = zoomY;
    SetOrigin(origin);
}

QPoint Viewport::GetMaxOrigin() const {
    const bool uniform = X.Zoom == Y.Zoom;
    const bool padBoth = HasScrollBars && (Overhangs(X) || Overhangs(Y));
    const auto extentOf = [&](const ViewAxis& axis) {
        const bool padded = uniform ? padBoth : Overhangs(axis);
        return axis.Zoomed(axis.ImageSize + (padded ? 1.0 : 0.0));
    };
    const QSize extent(extentOf(X), extentOf(Y));
    if (extent.isEmpty()) return {};

    // What fits the control as a whole is not worth scroll bars, which would take the room themselves.
    const bool fitsX = extent.width() <= X.ControlSize;
    const bool fitsY = extent.height() <= Y.ControlSize;
    const bool fixedX = uniform ? fitsX && fitsY : fitsX;
    const bool fixedY = uniform ? fitsX && fitsY : fitsY;
    return {fixedX ? 0 : MaxOrigin(X, extent.width()), fixedY ? 0 : MaxOrigin(Y, extent.height())};
}

double Viewport::GetFitZoom(QSize margin) const {
    if (ImageSize().isEmpty()) return 100.0;
    return std::min((X.ControlSize - 2 * margin.width()) * 100.0 / X.ImageSize,
                    (Y.ControlSize - 2 * margin.height()) * 100.0 / Y.ImageSize);
}

}  // namespace qm
