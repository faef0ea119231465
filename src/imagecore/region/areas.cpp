#include "imagecore/region/areas.h"

#include <algorithm>
#include <span>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/geometry/curves.h"

namespace qm {
namespace {

// The colour as `TIEBitmap::FillRect` takes it for that format.
int FillValue(TIEPixelFormat format, TRGB color) {
    if (format == ie1g) return color.R;
    if (format == ie8g) return IERGBToGray(color);
    return ToColor(color);
}

// Clears an inclusive box and its mirror image.
void ClearOnBothSides(TIEBitmap& alpha, const TRect& box) {
    const int right = alpha.GetWidth() - 1;
    alpha.FillRect(box.Left, box.Top, box.Right, box.Bottom, 0);
    alpha.FillRect(right - box.Right, box.Top, right - box.Left, box.Bottom, 0);
}

}  // namespace

TRect IEOpaqueBoundingBox(const TIEBitmap& bitmap) {
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    const TIEBitmap* alpha = bitmap.GetAlphaChannel();
    if (!alpha) return {0, 0, width - 1, height - 1};

    const auto isVisible = [](std::uint8_t value) { return value != 0; };
    TRect box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        const std::span row(alpha->GetScanLine(y), width);
        const auto left = static_cast<int>(std::ranges::find_if(row, isVisible) - row.begin());
        if (left == width) continue;
        const auto right = static_cast<int>(row.rend() - std::find_if(row.rbegin(), row.rend(), isVisible)) - 1;
        box = box.United({left, y, right, y});
    }
    return box;
}

void CropBitmap(TIEBitmap& bitmap, const TRect& box) {
    const TRect area = FromInclusive(box);
    if (area.IsEmpty() || bitmap.IsEmpty()) return;
    ReplacePicture(bitmap, TransformedWithAlpha(bitmap, [&](auto& plane) { return CopyOfArea(plane, area); }));
}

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

void IEFillRectLoop(TIEBitmap& bitmap, const TRect& area, TRGB color, const TIEProgressEvent& progress) {
    const TRect inside = area.Intersected(BoundsOf(bitmap));
    if (inside.IsEmpty()) return;
    const int value = FillValue(bitmap.GetPixelFormat(), color);
    for (int y = inside.Top; y < inside.Bottom; ++y) {
        bitmap.FillRect(inside.Left, y, inside.Right - 1, y, value);
        ReportProgress(progress, (y - inside.Top + 1) * 100.0 / (inside.Height() - 0.5));
    }
    bitmap.Full = false;
}

}  // namespace qm
