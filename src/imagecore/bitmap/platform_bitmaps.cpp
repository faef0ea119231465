#include "imagecore/bitmap/platform_bitmaps.h"

#include <cstring>

#include "imagecore/bitmap/pixel_runs.h"
#include "platform/arithmetic.h"

namespace qm {

std::optional<TPixelFormat> PlatformFormatOf(TIEPixelFormat format) {
    switch (format) {
        case ie1g: return pf1bit;
        case ie8p:
        case ie8g: return pf8bit;
        case ie24RGB: return pf24bit;
        case ie32RGB: return pf32bit;
        default: return std::nullopt;
    }
}

void IECopyTBitmap(const TBitmap& source, TBitmap& dest) {
    if (&source == &dest) return;
    if (source.IsEmpty()) return dest.Allocate(1, 1, source.GetPixelFormat());
    if (dest.GetSize() != source.GetSize() || dest.GetPixelFormat() != source.GetPixelFormat()) {
        dest.Allocate(source.GetWidth(), source.GetHeight(), source.GetPixelFormat());
    }
    dest.SetPalette(source.GetPalette());
    std::memcpy(dest.GetScanLine(0), source.GetScanLine(0), CheckedSize(source.GetRowLen(), source.GetHeight()));
}

std::unique_ptr<TBitmap> IEDuplicateTBitmap(const TBitmap& source) {
    auto copy = std::make_unique<TBitmap>();
    IECopyTBitmap(source, *copy);
    return copy;
}

void IE1BitTBitmapTo24(const TBitmap& source, TBitmap& dest, const std::function<void(int)>& onProgress) {
    const int height = source.GetHeight();
    TBitmap expanded(source.GetWidth(), height, pf24bit);
    for (int y = 0; y < height; ++y) {
        Expand1BitRow(reinterpret_cast<TRGB*>(expanded.GetScanLine(y)), source.GetScanLine(y), source.GetWidth());
        if (onProgress) onProgress(Trunc((y + 1) * 100.0 / (height + 0.5)));
    }
    dest = std::move(expanded);
}

}  // namespace qm
