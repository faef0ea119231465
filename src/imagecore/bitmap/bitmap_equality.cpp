#include "imagecore/bitmap/bitmap_equality.h"

#include <algorithm>
#include <cstring>

#include "imagecore/bitmap/bitmap.h"

namespace qm {
namespace {

bool SameBits(const std::uint8_t* a, const std::uint8_t* b, int count) {
    const int whole = count / 8;
    if (std::memcmp(a, b, whole) != 0) return false;
    return count % 8 == 0 || (a[whole] ^ b[whole]) >> (8 - count % 8) == 0;
}

bool SamePicture(const TIEBitmap& a, const TIEBitmap& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
    if (a.GetPixelFormat() != b.GetPixelFormat()) return false;
    if (a.GetPixelFormat() == ie8p && !std::ranges::equal(a.GetPalette(), b.GetPalette())) return false;
    const int rowBits = a.GetWidth() * a.GetBitCount();
    for (int y = 0; y < a.GetHeight(); ++y) {
        if (!SameBits(a.GetScanLine(y), b.GetScanLine(y), rowBits)) return false;
    }
    return true;
}

}  // namespace

bool IEBitmapsEqual(const TIEBitmap& a, const TIEBitmap& b) {
    if (&a == &b) return true;
    if (a.HasAlphaChannel() != b.HasAlphaChannel() || !SamePicture(a, b)) return false;
    return !a.HasAlphaChannel() || SamePicture(*a.GetAlphaChannel(), *b.GetAlphaChannel());
}

}  // namespace qm
