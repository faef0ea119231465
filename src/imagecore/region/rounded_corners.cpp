#include "imagecore/region/rounded_corners.h"

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/geometry/curves.h"

namespace qm {
namespace {

// Clears an inclusive box and its mirror image.
void ClearOnBothSides(TIEBitmap& alpha, const TRect& box) {
    const int right = alpha.GetWidth() - 1;
    alpha.FillRect(box.Left, box.Top, box.Right, box.Bottom, 0);
    alpha.FillRect(right - box.Right, box.Top, right - box.Left, box.Bottom, 0);
}

}  // namespace

void IERoundAlphaCorners(TIEBitmap& bitmap, int radiusX, int radiusY) {
    if (bitmap.IsEmpty() || radiusX <= 0 || radiusY <= 0) return;
    TIEBitmap& alpha = bitmap.IsAlpha() ? bitmap : *bitmap.GetAlphaChannel();
    const QPoint corner(bitmap.GetWidth(), bitmap.GetHeight());
    const QPoint across(radiusX, 0);
    const QPoint down(0, radiusY);
    const int steps = radiusX + radiusY;

    for (const QPoint point : IEBezierPoints(down, {}, across, across, steps)) {
        ClearOnBothSides(alpha, {0, 0, point.x(), point.y()});
    }
    for (const QPoint point : IEBezierPoints(corner - down, corner, corner - across, corner - across, steps)) {
        ClearOnBothSides(alpha, {point.x(), point.y(), corner.x() - 1, corner.y() - 1});
    }
    alpha.UpdateFullFlag();
}

}  // namespace qm
