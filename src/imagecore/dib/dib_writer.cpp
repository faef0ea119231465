#include <algorithm>
#include <array>

#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/color/color_operations.h"
#include "imagecore/dib/dib_header.h"
#include "imagecore/dib/packed_dib.h"
#include "imagecore/mask/mask.h"
#include "platform/io/byte_writer.h"

namespace qm {
namespace {

void WriteInfoHeader(ByteWriter& out, QSize size, int bitCount, int dpiX, int dpiY) {
    constexpr double kInchesPerMetre = 39.3700787;
    out.U32(dib::kInfoHeaderSize);
    out.I32(size.width());
    out.I32(size.height());
    out.U16(1);  // planes
    out.U16(static_cast<std::uint16_t>(bitCount));
    out.U32(dib::kUncompressed);
    out.U32(0);  // the size of the rows goes without saying
    out.I32(Trunc(dpiX * kInchesPerMetre));
    out.I32(Trunc(dpiY * kInchesPerMetre));
    out.Zeros(8);  // all colours are used, and important
}

void WriteColorTable(ByteWriter& out, const TIEBitmap& bitmap) {
    if (bitmap.GetBitCount() == 1) {
        out.U32(0);
        out.U32(0xFFFFFFFF);
    } else if (bitmap.GetBitCount() == 8) {
        for (int i = 0; i < kPaletteEntries; ++i) {
            const auto level = static_cast<std::uint8_t>(i);
            const TRGB color = bitmap.GetPixelFormat() == ie8p ? bitmap.GetPaletteColor(i) : TRGB{level, level, level};
            out.Write(std::array<std::uint8_t, 4>{color.B, color.G, color.R, 0});
        }
    }
}

}  // namespace

Bytes _CopyBitmaptoDIBEx(const TIEBitmap& bitmap, int x1, int y1, int x2, int y2, int dpiX, int dpiY) {
    if (!bitmap.IsEmpty() && !TIEPixelFormats{ie1g, ie8p, ie8g, ie24RGB}.Has(bitmap.GetPixelFormat())) {
        return _CopyBitmaptoDIBEx(CopyAsRGB24(bitmap), x1, y1, x2, y2, dpiX, dpiY);
    }
    const TRect wanted{x1, y1, x2 != 0 ? x2 : bitmap.GetWidth(), y2 != 0 ? y2 : bitmap.GetHeight()};
    const TRect inside = wanted.Intersected(BoundsOf(bitmap));
    const TRect area = inside.IsEmpty() ? TRect{} : inside;
    const int bitCount = bitmap.GetBitCount();

    ByteWriter out;
    WriteInfoHeader(out, area.Size(), bitCount, dpiX, dpiY);
    WriteColorTable(out, bitmap);
    const std::size_t pixelOffset = out.Size();
    const std::size_t rowLength = IERowLength(area.Width(), bitCount);
    out.Zeros(rowLength * area.Height());

    Bytes block = out.Take();
    std::uint8_t* to = block.data() + pixelOffset;
    for (int y = area.Bottom - 1; y >= area.Top; --y, to += rowLength) {
        const std::uint8_t* from = bitmap.GetScanLine(y);
        const std::size_t pixelBytes = bitCount / 8;
        if (bitCount == 1) {
            IECopyBitsBlock(to, from, 0, area.Left, area.Width());
        } else {
            std::copy_n(from + area.Left * pixelBytes, area.Width() * pixelBytes, to);
        }
    }
    return block;
}

Bytes IEMaskedRectToDIB(const TIEBitmap& bitmap, const TIEMask& mask, TColor background, int dpiX, int dpiY) {
    const bool indexed = bitmap.GetPixelFormat() == ie8p;  // such a bitmap is filled with an index
    const int fill = indexed ? IENearestPaletteIndex(bitmap.GetPalette(), ToRGB(background)) : background;
    TIEBitmap selected;
    bitmap.CopySelectionToFilled(selected, mask, fill);
    bitmap.CopyPaletteTo(selected);
    return _CopyBitmaptoDIBEx(selected, 0, 0, 0, 0, dpiX, dpiY);
}

Bytes DibToBmpFile(ByteView dib) {
    ByteWriter out;
    out.Text("BM");
    out.U32(static_cast<std::uint32_t>(dib::kFileHeaderSize + dib.size()));
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(dib::kFileHeaderSize + dib::ReadHeader(dib).PixelOffset));
    out.Write(dib);
    return out.Take();
}

}  // namespace qm
