// How a picture is shown in a client area: zoom, origin, placement, and the conversions between the two.
#pragma once

#include <QPoint>
#include <QSize>

#include "document/viewport/view_axis.h"
#include "platform/rect.h"

namespace qm {

// A plain value. After changing the chosen fields of an axis, call UpdateImagePlacement.
struct Viewport {
    ViewAxis X;
    ViewAxis Y;
    bool Center = true;  // a picture that is smaller than the client area lies in its middle
    bool HasScrollBars = true;

    // Shows the whole picture at 100 %, with its corner at `offset`.
    static Viewport ActualSize(QSize imageSize, QPoint offset = {});

    void SetImageSize(QSize size);
    void SetClientSize(QSize client, QSize control);
    void UpdateImagePlacement();

    // These place the picture themselves, and keep the origin within its limits.
    void SetOrigin(QPoint origin);
    void ZoomKeepingCenter(double zoomX, double zoomY);

    QPoint GetMaxOrigin() const;

    // The zoom at which the picture fills the control, less `margin` on each side.
    double GetFitZoom(QSize margin) const;

    QSize ImageSize() const { return {X.ImageSize, Y.ImageSize}; }
    QSize ClientSize() const { return {X.ClientSize, Y.ClientSize}; }
    QPoint Origin() const { return {X.Origin, Y.Origin}; }
    QPoint SnappedOrigin() const { return {X.SnapToPixel(X.Origin), Y.SnapToPixel(Y.Origin)}; }
    bool IsZoomed() const { return X.Zoom != 100.0 || Y.Zoom != 100.0; }

    int ImageLeft() const { return X.Offset; }
    int ImageTop() const { return Y.Offset; }
    int ImageDrawWidth() const { return X.DrawSize; }
    int ImageDrawHeight() const { return Y.DrawSize; }

    // The client pixels that the picture covers.
    TRect ImageRect() const { return TRect::Sized(X.Offset, Y.Offset, X.DrawSize, Y.DrawSize); }
    // The bitmap pixels that are shown, and where they go; that may end a little outside the client area.
    TRect VisibleBitmapRect() const {
        return TRect::Sized(X.VisibleStart, Y.VisibleStart, X.VisibleSize, Y.VisibleSize);
    }
    TRect DrawnRect() const { return TRect::Sized(X.Offset, Y.Offset, X.DrawnSize, Y.DrawnSize); }

    int ScreenToBitmapX(int x) const { return X.ScreenToBitmap(x); }
    int ScreenToBitmapY(int y) const { return Y.ScreenToBitmap(y); }
    int BitmapToScreenX(int x) const { return X.BitmapToScreen(x); }
    int BitmapToScreenY(int y) const { return Y.BitmapToScreen(y); }
    QPoint ScreenToBitmap(QPoint point) const { return {ScreenToBitmapX(point.x()), ScreenToBitmapY(point.y())}; }
    QPoint BitmapToScreen(QPoint point) const { return {BitmapToScreenX(point.x()), BitmapToScreenY(point.y())}; }

    bool operator==(const Viewport&) const = default;
};

}  // namespace qm
