// A plain scratch raster in memory, for the pass between two passes of a resampler.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imagecore/bitmap/pixel_memory.h"

namespace qm {

class TIEWorkBitmap {
public:
    TIEWorkBitmap() = default;
    TIEWorkBitmap(int width, int height, int bitsPerPixel) { Allocate(width, height, bitsPerPixel); }

    // Fresh rows are zero; an unchanged shape keeps them. When the memory cannot be had, GetBits is null.
    void Allocate(int width, int height, int bitsPerPixel);
    void FreeBits() { *this = {}; }

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetBitsPerPixel() const { return bitsPerPixel_; }
    int GetRowLen() const { return rowLen_; }
    // The bottom row, which lies first in memory.
    std::uint8_t* GetBits() const { return bits_.Data(); }
    std::uint8_t* GetScanLine(int row) const { return GetBits() + std::ptrdiff_t{rowLen_} * (height_ - 1 - row); }

private:
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    int rowLen_ = 0;
    PixelMemory bits_;
};

}  // namespace qm
