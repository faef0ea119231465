#include "imagecore/bitmap/bitmap_rows.h"

#include <algorithm>
#include <cstring>

#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/bitmap/pixel_traits.h"
#include "imagecore/color/cmyk.h"
#include "platform/scoped.h"

namespace qm {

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

}  // namespace qm
