#include "imagecore/bitmap/filtered_area.h"

#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/resample/bilevel_resample.h"
#include "imagecore/resample/resample.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

TRect PartInside(const TIEBitmap& bitmap, PixelArea area) {
    const TRect rect{area.X, area.Y, ClampInt(std::int64_t{area.X} + area.Width),
                     ClampInt(std::int64_t{area.Y} + area.Height)};
    return rect.Intersected(BoundsOf(bitmap));
}

}  // namespace

TIEBitmap ResampleArea(const TIEBitmap& source, PixelArea area, QSize size, TResampleFilter filter, bool withAlpha) {
    const TRect rect = PartInside(source, area);
    if (rect.IsEmpty() || size.isEmpty()) return {};

    TIEBitmap part = CopyOfArea(source, rect);
    TIEBitmap scaled = NewBitmap(size, part.GetPixelFormat() == ie1g && IsProjection(filter) ? ie1g : ie24RGB);
    if (part.GetPixelFormat() == ie1g) {
        _Resample1BitEx(part, scaled, filter);
    } else {
        part.SetPixelFormat(ie24RGB);
        _ResampleEx(part, scaled, filter);
    }

    // An opaque channel would scale to an opaque one, which drawing treats like none.
    const TIEBitmap* alpha = withAlpha ? source.GetMatchingAlphaChannel() : nullptr;
    if (alpha && !alpha->Full) {
        IEFilteredResampleGray(CopyOfArea(*alpha, rect), *scaled.GetAlphaChannel(), filter);
        scaled.GetAlphaChannel()->Full = false;
    }
    return scaled;
}

TIEBitmap AverageArea(const TIEBitmap& source, PixelArea area, QSize size) {
    const TRect rect = PartInside(source, area);
    if (rect.IsEmpty() || size.isEmpty()) return {};
    TIEBitmap scaled = NewBitmap(size, ie24RGB);
    IEResample1BitToGray(source, scaled, rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1);
    return scaled;
}

}  // namespace qm
