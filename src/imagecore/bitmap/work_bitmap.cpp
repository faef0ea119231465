#include "imagecore/bitmap/work_bitmap.h"

#include <limits>

#include "imagecore/encoding/bits.h"

namespace qm {

void TIEWorkBitmap::Allocate(int width, int height, int bitsPerPixel) {
    if (width == width_ && height == height_ && bitsPerPixel == bitsPerPixel_) return;
    FreeBits();
    const std::int64_t rowLen = IERowLength(width, bitsPerPixel);
    if (width < 1 || height < 1 || rowLen > std::numeric_limits<int>::max()) return;
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    rowLen_ = static_cast<int>(rowLen);
    bits_ = PixelMemory(rowLen * height, ieamAuto);
}

}  // namespace qm
