#include "imagecore/region/area_fill.h"

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/color_words.h"

namespace qm {
namespace {

// The colour as `TIEBitmap::FillRect` takes it for that format.
int FillValue(TIEPixelFormat format, TRGB color) {
    if (format == ie1g) return color.R;
    if (format == ie8g) return IERGBToGray(color);
    return ToColor(color);
}

}  // namespace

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
