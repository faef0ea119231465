#include "imagecore/color/color_tables.h"

#include <algorithm>
#include <array>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/encoding/bits.h"

namespace qm {
namespace {

constexpr std::array<TRGB, 256> kGrayRamp = [] {
    std::array<TRGB, 256> ramp;
    for (int level = 0; level < 256; ++level) ramp[level] = GrayRGB(level);
    return ramp;
}();

}  // namespace

void IESetGrayColorTable(TBitmap& bitmap) {
    if (bitmap.GetPixelFormat() == pf8bit) bitmap.SetPalette(kGrayRamp);
}

bool IEIsGrayColorTable(const TBitmap& bitmap) {
    const std::span<const TRGB> table = bitmap.GetPalette();
    return std::ranges::equal(table, std::span(kGrayRamp).first(table.size()));
}

void IECopyColorTable(const TBitmap& source, TIEBitmap& dest) {
    if (source.GetPixelFormat() == pf8bit && dest.GetPixelFormat() == ie8p) dest.SetPaletteColors(source.GetPalette());
}

int IEPlatformPixelBits(TPixelFormat format) {
    return format == pf15bit ? 15 : BitsPerPixel(format);
}

std::int64_t IEPlatformRowLength(int width, TPixelFormat format) {
    return IERowLength(width, BitsPerPixel(format));
}

TIEPixelFormat IEPlatformPixelFormatToIE(TPixelFormat format) {
    if (format == pf1bit) return ie1g;
    return format == pf4bit || format == pf8bit ? ie8p : ie24RGB;
}

}  // namespace qm
