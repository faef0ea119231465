// Copies between a bitmap and the other kinds of raster: platform bitmaps, DIB sections and masks.
#include <algorithm>
#include <cstring>
#include <utility>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/dib_bitmap.h"
#include "imagecore/bitmap/pixel_traits.h"
#include "imagecore/bitmap/platform_bitmaps.h"
#include "imagecore/mask/mask.h"

namespace qm {
namespace {

TIEPixelFormat FormatToHold(const TBitmap& source) {
    switch (source.GetPixelFormat()) {
        case pf1bit: return source.IsMonochrome() ? ie1g : ie8p;
        case pf4bit:
        case pf8bit: return ie8p;
        case pf32bit: return ie32RGB;
        default: return ie24RGB;
    }
}

// Widens a row of a format that the library does not have.
void UnpackRow(TPixelFormat format, const std::uint8_t* from, std::uint8_t* to, int width) {
    for (int x = 0; x < width; ++x) {
        if (format == pf1bit) {
            to[x] = IETestRowBit(from, x);
        } else if (format == pf4bit) {
            to[x] = x % 2 == 0 ? from[x / 2] >> 4 : from[x / 2] & 15;
        } else {
            const int word = PixelTraits<ie16g>::Load(from, x);
            const TRGB color = format == pf15bit
                                   ? IEMakeRGB((word >> 10 & 31) << 3, (word >> 5 & 31) << 3, (word & 31) << 3)
                                   : IEMakeRGB((word >> 11) << 3, (word >> 5 & 63) << 2, (word & 31) << 3);
            PixelTraits<ie24RGB>::Store(to, x, color);
        }
    }
}

void ReadPlatformRows(const TBitmap& source, TIEBitmap& dest) {
    const bool sameDepth = dest.GetBitCount() == BitsPerPixel(source.GetPixelFormat());
    const int rowLen = std::min(source.GetRowLen(), dest.GetRowLen());
    for (int y = 0; y < dest.GetHeight(); ++y) {
        if (sameDepth) {
            std::memcpy(dest.GetScanLine(y), source.GetScanLine(y), rowLen);
        } else {
            UnpackRow(source.GetPixelFormat(), source.GetScanLine(y), dest.GetScanLine(y), source.GetWidth());
        }
    }
}

void ReadPaletteFromTBitmap(const TBitmap& source, TIEBitmap& dest) {
    dest.SetPaletteColors(source.GetPalette());
}

bool TakesColorAsFillValue(TIEPixelFormat format) {
    return ChannelCountOf(format) > 1;
}

void CopyGrayLevels(const TIEBitmap& source, TIEMask& mask) {
    for (int y = 0; y < mask.GetHeight(); ++y) {
        const TRGB* colors = source.Row<TRGB>(y);
        std::transform(colors, colors + mask.GetWidth(), mask.ScanLine(y),
                       [](TRGB color) { return IERGBToGray(color) >> 2; });
    }
}

}  // namespace

void TIEBitmap::CopyFromTBitmap(const TBitmap& source) {
    if (&source == platform_) return;
    if (location_ == ieTBitmap) {
        TBitmap copy;
        IECopyTBitmap(source, copy);
        if (copy.GetPixelFormat() != pf1bit && copy.GetPixelFormat() != pf32bit) copy.SetPixelFormat(pf24bit);
        PlatformBitmap() = std::move(copy);
        SyncFromTBitmap();
    } else {
        AllocateOrThrow(source.GetWidth(), source.GetHeight(), FormatToHold(source));
        ReadPlatformRows(source, *this);
        ReadPaletteFromTBitmap(source, *this);
    }
    Full = false;
}

void TIEBitmap::CopyFromDibBitmap(const TIEDibbitmap& source) {
    AllocateOrThrow(source.GetWidth(), source.GetHeight(), source.GetBitCount() == 8 ? ie8g : source.GetPixelFormat());
    CopyRows(source, *this);
    Full = false;
}

void TIEBitmap::CopyFromMask(const TIEMask* mask) {
    if (!mask) return Fill(TakesColorAsFillValue(GetPixelFormat()) ? clWhite : 255);
    if (mask->GetBitsPerPixel() != 1 && mask->GetBitsPerPixel() != 8) return;
    AllocateOrThrow(mask->GetWidth(), mask->GetHeight(), mask->GetBitsPerPixel() == 1 ? ie1g : ie8g);
    const int rowLen = std::min(GetRowLen(), mask->GetRowLength());
    for (int y = 0; y < GetHeight(); ++y) std::memcpy(GetScanLine(y), mask->ScanLine(y), rowLen);
    Full = mask->IsFull;
}

void TIEBitmap::CopyToMask(TIEMask& mask) const {
    const TIEPixelFormat format = GetPixelFormat();
    if (format != ie1g && format != ie8g && format != ie24RGB) return;
    mask.AllocateBits(GetWidth(), GetHeight(), format == ie1g ? 1 : 8);
    if (IsEmpty()) return;
    if (format == ie24RGB) return CopyGrayLevels(*this, mask);
    const int rowLen = std::min(GetRowLen(), mask.GetRowLength());
    for (int y = 0; y < GetHeight(); ++y) std::memcpy(mask.ScanLine(y), GetScanLine(y), rowLen);
    mask.IsFull = Full;
}

}  // namespace qm
