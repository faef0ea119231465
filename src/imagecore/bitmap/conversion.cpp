#include "imagecore/bitmap/conversion.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "imagecore/bitmap/display_range.h"
#include "imagecore/bitmap/dither_matrix.h"
#include "imagecore/bitmap/pixel_traits.h"
#include "imagecore/bitmap/platform_bitmaps.h"
#include "imagecore/color/black_white.h"
#include "imagecore/color/cmyk.h"
#include "imagecore/color/gray_rows.h"
#include "imagecore/quantize/quantizer.h"
#include "imagecore/threads/parallel_rows.h"
#include "imagecore/threads/row_pass.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr std::array kBlackAndWhite{GrayRGB(0), GrayRGB(255)};

constexpr bool IsGray(TIEPixelFormat format) {
    return format == ie1g || format == ie8g || format == ie16g || format == ie32f;
}

// Every other pair of formats goes by way of ie24RGB.
constexpr bool HasOwnRule(TIEPixelFormat from, TIEPixelFormat to) {
    if (from == ie24RGB || to == ie24RGB) return true;
    if (to == ieCMYK || to == ieCIELab || from == ie32RGB) return false;
    if (from == ieCMYK || from == ieCIELab) return to == ie32RGB;
    return from != ieRGB48 || to != ie8p;
}

bool NeedsDetour(TIEPixelFormat from, const TIEBitmap& dest) {
    const TIEPixelFormat to = dest.GetPixelFormat();
    return !HasOwnRule(from, to) || (from == ieRGB48 && to == ie1g && dest.BWConversion == iebwThreshold);
}

// The grey of a pixel as a byte, a word and a float. Deep formats keep their precision.

template <class From>
std::uint8_t GrayByte(typename From::Pixel pixel, PaletteView palette) {
    const TRGB color = From::ToRGB(pixel, palette);
    return IsGray(From::kFormat) ? color.G : PixelTraits<ie8g>::FromRGB(color);
}

template <class From>
std::uint16_t GrayWord(typename From::Pixel pixel, PaletteView palette) {
    if constexpr (From::kFormat == ie16g) {
        return pixel;
    } else if constexpr (From::kFormat == ie32f) {
        return static_cast<std::uint16_t>(UnitSample(pixel) * 65535);
    } else if constexpr (From::kFormat == ieRGB48) {
        return static_cast<std::uint16_t>((pixel.R * 212 + pixel.G * 713 + pixel.B * 75) / 1000);
    } else {
        return PixelTraits<ie16g>::FromRGB(From::ToRGB(pixel, palette));
    }
}

template <class From>
float GrayFloat(typename From::Pixel pixel, PaletteView palette) {
    if constexpr (IsGray(From::kFormat)) {
        return static_cast<float>(GrayWord<From>(pixel, palette) / 65535.0);
    } else if constexpr (From::kFormat == ieRGB48) {
        return static_cast<float>((pixel.R * 0.2126 / 256 + pixel.G * 0.7152 / 256 + pixel.B * 0.0722 / 256) / 255);
    } else {
        return PixelTraits<ie32f>::FromRGB(From::ToRGB(pixel, palette));
    }
}

template <class From, class To>
typename To::Pixel ConvertPixel(typename From::Pixel pixel, PaletteView palette, int x, int y) {
    if constexpr (To::kFormat == ie1g) {
        return DithersToWhite(x, y, GrayByte<From>(pixel, palette) >> 2);
    } else if constexpr (To::kFormat == ie8p && From::kFormat == ie1g) {
        return pixel;
    } else if constexpr (To::kFormat == ie8p || To::kFormat == ie8g) {
        return GrayByte<From>(pixel, palette);
    } else if constexpr (To::kFormat == ie16g) {
        return GrayWord<From>(pixel, palette);
    } else if constexpr (To::kFormat == ie32f) {
        return GrayFloat<From>(pixel, palette);
    } else if constexpr (To::kFormat == ieRGB48 && IsGray(From::kFormat)) {
        const std::uint16_t word = GrayWord<From>(pixel, palette);
        return {word, word, word};
    } else {
        return To::FromRGB(From::ToRGB(pixel, palette));
    }
}

// Stores `rule(pixel, x, y)` for every pixel.
template <class From, class To, class Rule>
void MapPixels(const TIEBitmap& source, TIEBitmap& dest, Rule rule) {
    const ScopedValue access(dest.Access, {iedWrite});
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = source.GetScanLine(y);
        std::uint8_t* to = dest.GetScanLine(y);
        for (int x = 0; x < width; ++x) To::Store(to, x, rule(From::Load(from, x), x, y));
    }
}

// As MapPixels, with the rows shared out among workers; the rule must read nothing that another thread changes.
template <class From, class To, class Rule>
void MapPixelsInParallel(const TIEBitmap& source, TIEBitmap& dest, Rule rule) {
    const ScopedValue access(dest.Access, {iedWrite});
    const int width = source.GetWidth();
    ParallelRows(source.GetHeight(), WorkersFor(source, dest), [&](int first, int end) {
        const Rule own = rule;  // kept in registers, where no stored byte may change what it holds
        for (int y = first; y < end; ++y) {
            const std::uint8_t* from = source.GetScanLine(y);
            std::uint8_t* to = dest.GetScanLine(y);
            for (int x = 0; x < width; ++x) To::Store(to, x, own(From::Load(from, x), x, y));
        }
    });
}

void ConvertByFormula(const TIEBitmap& source, TIEBitmap& dest) {
    const PaletteView palette = source.GetPalette();
    WithPixelFormat(source.GetPixelFormat(), [&]<class From>(From) {
        WithPixelFormat(dest.GetPixelFormat(), [&]<class To>(To) {
            if constexpr (From::kFormat != To::kFormat && HasOwnRule(From::kFormat, To::kFormat)) {
                // Each pixel's formula reads only the pixel, its place and the palette.
                MapPixelsInParallel<From, To>(source, dest, [palette](typename From::Pixel pixel, int x, int y) {
                    return ConvertPixel<From, To>(pixel, palette, x, y);
                });
            }
        });
    });
}

// The colour engine takes a whole row much faster than its pixels one by one.
template <class From, class To>
void MapRows(const TIEBitmap& source, TIEBitmap& dest, void (*convert)(std::span<const From>, std::span<To>)) {
    const ScopedValue access(dest.Access, {iedWrite});
    const std::size_t width = source.GetWidth();
    for (int y = 0; y < source.GetHeight(); ++y) convert({source.Row<From>(y), width}, {dest.Row<To>(y), width});
}

void Quantize(const TIEBitmap& source, TIEBitmap& dest) {
    std::array<TRGB, kPaletteEntries> palette{};
    const TIEQuantizer quantizer(source, palette, std::clamp(dest.PaletteColors, 1, kPaletteEntries));
    dest.SetPaletteColors(palette);
    MapPixels<PixelTraits<ie24RGB>, PixelTraits<ie8p>>(
        source, dest, [&](TRGB color, int, int) { return static_cast<std::uint8_t>(quantizer.RGBToIndex(color)); });
}

TIEBitmap CopyIn24Bits(const TIEBitmap& source) {
    TIEBitmap copy;
    copy.MemoryThreshold = source.MemoryThreshold;
    copy.AllocateOrThrow(source.GetWidth(), source.GetHeight(), ie24RGB);
    ConvertPixels(source, copy);
    return copy;
}

}  // namespace

void ConvertPixels(const TIEBitmap& source, TIEBitmap& dest) {
    const TIEPixelFormat from = source.GetPixelFormat();
    const TIEPixelFormat to = dest.GetPixelFormat();
    if (source.IsEmpty() || dest.IsEmpty() || from == to) return;

    if (NeedsDetour(from, dest)) {
        ConvertPixels(CopyIn24Bits(source), dest);
    } else if (to == ie1g && dest.BWConversion == iebwThreshold) {
        IEConvertToBW(source, dest, kMeanGrayThreshold);
    } else if (from == ie24RGB && to == ie8p) {
        Quantize(source, dest);
    } else if (from == ie24RGB && to == ieCMYK) {
        MapRows<TRGB, TCMYK>(source, dest, RgbToCmyk);
    } else if (from == ieCMYK && to == ie24RGB) {
        MapRows<TCMYK, TRGB>(source, dest, CmykToRgb);
    } else if (from == ie24RGB && to == ie8g) {
        // The formula's grey, a row at a time.
        const ScopedValue access(dest.Access, {iedWrite});
        ParallelRows(source.GetHeight(), WorkersFor(source, dest), [&, weights = GrayWeights()](int first, int end) {
            for (int y = first; y < end; ++y)
                GrayRow(source.GetScanLine(y), source.GetWidth(), weights, dest.GetScanLine(y));
        });
    } else if (from == ie16g && to == ie24RGB && HasDisplayRange(dest)) {
        MapPixels<PixelTraits<ie16g>, PixelTraits<ie24RGB>>(
            source, dest, [&](std::uint16_t word, int, int) { return GrayRGB(ThroughDisplayRange(word, dest)); });
    } else {
        if (to == ie8p) dest.SetPaletteColors(from == ie1g ? PaletteView(kBlackAndWhite) : kGrayRamp);
        ConvertByFormula(source, dest);
    }
}

void TIEBitmap::ConvertPixelsFrom(TIEBitmap& source) {
    if (location_ == ieTBitmap || source.GetWidth() != GetWidth() || source.GetHeight() != GetHeight()) return;
    const TIEPixelFormat from = source.GetPixelFormat();
    if (!source.IsEmpty() && from != GetPixelFormat() && NeedsDetour(from, *this)) source.ConvertTo(ie24RGB);
    ConvertPixels(source, *this);
    if (source.alpha_ && !isAlpha_) GetAlphaChannel()->Assign(*source.alpha_);
}

void TIEBitmap::ConvertTo(TIEPixelFormat format) {
    if (location_ == ieTBitmap && !PlatformFormatOf(format)) return;
    if (format == GetPixelFormat()) return;
    if (location_ == ieTBitmap && IsEmpty()) {
        shape_.format = format;
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a platform bitmap has returned above if there is none.
        PlatformBitmap().Allocate(shape_.width, shape_.height, *PlatformFormatOf(format));
        return SyncPaletteToTBitmap();
    }

    TIEBitmap converted = Sibling();
    if (location_ == ieTBitmap && GetPixelFormat() == ie24RGB && format == ie1g && BWConversion == iebwOrderedDither) {
        // This dither differs from the plain one in keeping white free of dots.
        converted.CopyImageFrom(*this);
        IEOrderedDitherTo1Bit(converted);
    } else {
        converted.AllocateOrThrow(GetWidth(), GetHeight(), format);
        ConvertPixels(*this, converted);
    }
    // A bitmap whose size is not complete yet keeps the extent that it has been given.
    if (converted.IsEmpty() && IsEmpty()) converted.shape_ = {shape_.width, shape_.height, format};
    TakeImage(std::move(converted));
    needsAllocation_ = true;  // or a following Allocate of this shape would keep the old alpha channel
}

void TIEBitmap::SetPixelFormat(TIEPixelFormat format) {
    ConvertTo(format);
}

}  // namespace qm
