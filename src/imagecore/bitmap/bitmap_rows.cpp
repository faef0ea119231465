#include "imagecore/bitmap/bitmap_rows.h"

#include <algorithm>
#include <cstring>

#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/bitmap/pixel_traits.h"
#include "platform/scoped.h"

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

void ReadRowRGB(const TIEBaseBitmap& bitmap, int row, std::span<TRGB> colors, int firstColumn) {
    if (bitmap.GetRowLen() == 0) {
        std::ranges::fill(colors, TRGB{});
        return;
    }
    if (bitmap.GetPixelFormat() == ieCMYK)
        return CmykToRgb({bitmap.Row<TCMYK>(row) + firstColumn, colors.size()}, colors);
    const PaletteView palette = bitmap.GetPalette();
    const std::uint8_t* pixels = bitmap.GetScanLine(row);
    WithPixelFormat(bitmap.GetPixelFormat(), [&]<class Format>(Format) {
        int x = firstColumn;
        for (TRGB& color : colors) color = Format::ToRGB(Format::Load(pixels, x++), palette);
    });
}

void CopyRows(const TIEBaseBitmap& source, TIEBaseBitmap& dest) {
    const int rowLen = std::min(source.GetRowLen(), dest.GetRowLen());
    const int height = std::min(source.GetHeight(), dest.GetHeight());
    if (rowLen == 0 || &source == &dest) return;
    const ScopedValue access(dest.Access, rowLen == dest.GetRowLen() ? TIEDataAccess{iedWrite} : dest.Access);
    for (int y = 0; y < height; ++y) std::memcpy(dest.GetScanLine(y), source.GetScanLine(y), rowLen);
}

void IEInvertBitmapRows(TIEBaseBitmap& bitmap) {
    const int rowLen = bitmap.GetRowLen();
    for (int y = 0; y < bitmap.GetHeight(); ++y) IEInvertBytes(bitmap.GetScanLine(y), rowLen);
}

bool IEBitmapsEqual(const TIEBitmap& a, const TIEBitmap& b) {
    if (&a == &b) return true;
    if (a.HasAlphaChannel() != b.HasAlphaChannel() || !SamePicture(a, b)) return false;
    return !a.HasAlphaChannel() || SamePicture(*a.GetAlphaChannel(), *b.GetAlphaChannel());
}

}  // namespace qm
