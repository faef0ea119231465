// The rules by which the pixels of one format become those of another.
#pragma once

#include <array>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/color_words.h"

namespace qm {

// The palette in which every index is its own grey.
inline constexpr std::array<TRGB, kPaletteEntries> kGrayRamp = [] {
    std::array<TRGB, kPaletteEntries> ramp;
    for (int level = 0; level < kPaletteEntries; ++level) ramp[level] = GrayRGB(level);
    return ramp;
}();

// Fills `dest`, which has the size of `source` and another format. The settings of `dest` steer the conversion;
// alpha channels are left alone.
void ConvertPixels(const TIEBitmap& source, TIEBitmap& dest);

}  // namespace qm
