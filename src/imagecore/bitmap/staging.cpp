#include "imagecore/bitmap/staging.h"

#include "imagecore/bitmap/bitmap_bounds.h"
#include "platform/errors.h"

namespace qm {

TIEBitmap NewBitmap(QSize size, TIEPixelFormat format) {
    TIEBitmap bitmap;
    bitmap.AllocateOrThrow(size.width(), size.height(), format);
    return bitmap;
}

TIEBitmap NewBitmapLike(const TIEBitmap& model, QSize size) {
    TIEBitmap bitmap = NewBitmap(size, model.GetPixelFormat());
    model.CopyPaletteTo(bitmap);
    return bitmap;
}

TIEWorkBitmap NewWorkBitmap(QSize size, int bitsPerPixel) {
    TIEWorkBitmap bitmap(size.width(), size.height(), bitsPerPixel);
    if (!bitmap.GetBits()) throw EOutOfMemory();
    return bitmap;
}

TIEBitmap CopyOfArea(const TIEBitmap& source, const TRect& area) {
    TIEBitmap copy = NewBitmapLike(source, area.Size());
    const TRect inside = area.Intersected(BoundsOf(source));
    if (inside.IsEmpty()) return copy;
    source.CopyRectTo(copy, inside.Left, inside.Top, inside.Left - area.Left, inside.Top - area.Top, inside.Width(),
                      inside.Height());
    return copy;
}

TIEBitmap CopyAsRGB24(const TIEBitmap& source) {
    TIEBitmap copy;
    copy.AssignImage(source);
    static_cast<DisplaySettings&>(copy) = source;  // the range of 16-bit greys steers their conversion
    copy.SetPixelFormat(ie24RGB);
    return copy;
}

void PrepareDestination(TIEBitmap& dest, TIEPixelFormat format) {
    if (dest.GetPixelFormat() != format) dest.AssignImage(NewBitmap(dest.GetSize(), format));
    dest.Full = false;
}

void ReplacePicture(TIEBitmap& bitmap, TIEBitmap&& result) {
    auto alpha = result.AttachAlphaChannel(nullptr);
    bitmap.AssignImage(std::move(result));
    bitmap.AttachAlphaChannel(std::move(alpha));
}

TIEBitmap TransformedWithAlpha(const TIEBitmap& source, const std::function<TIEBitmap(const TIEBitmap&)>& transform) {
    TIEBitmap result = transform(source);
    if (const TIEBitmap* alpha = source.GetAlphaChannel()) {
        auto transformed = std::make_unique<TIEBitmap>(transform(*alpha));
        transformed->UpdateFullFlag();
        result.AttachAlphaChannel(std::move(transformed));
    }
    return result;
}

}  // namespace qm
