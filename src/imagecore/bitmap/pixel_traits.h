// One trait per pixel format and one dispatch over them, so that a row kernel is written once:
//
//     WithPixelFormat(bitmap.GetPixelFormat(), [&]<class Format>(Format) {
//         for (int x = 0; x < width; ++x) {
//             Format::Store(destRow, x, Format::Load(sourceRow, columns[x]));
//         }
//     });
//
// Every trait has `kFormat`, `Pixel`, `Load`, `Store` and `ToRGB`. All but ie1g and ie8p, where
// a colour cannot be turned into a pixel on its own, also have `FromRGB`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/pixel_format.h"
#include "imagecore/color/cmyk.h"
#include "imagecore/color/color_spaces.h"
#include "imagecore/encoding/bits.h"

namespace qm {

using PaletteView = std::span<const TRGB>;

// Limits a float sample to 0..1; what is not a number counts as 0.
constexpr double UnitSample(float sample) {
    return sample > 0 ? (sample < 1 ? sample : 1) : 0;
}

// What the formats with whole bytes per pixel share. Rows need not be aligned for `P`.
template <TIEPixelFormat F, class P>
struct BytePixels {
    static_assert(sizeof(P) == BytesPerPixelOf(F));
    static constexpr TIEPixelFormat kFormat = F;
    using Pixel = P;

    static Pixel Load(const std::uint8_t* row, std::ptrdiff_t x) {
        Pixel pixel;
        std::memcpy(static_cast<void*>(&pixel), row + x * std::ptrdiff_t{sizeof pixel}, sizeof pixel);
        return pixel;
    }
    static void Store(std::uint8_t* row, std::ptrdiff_t x, Pixel pixel) {
        std::memcpy(row + x * std::ptrdiff_t{sizeof pixel}, &pixel, sizeof pixel);
    }
};

template <TIEPixelFormat F>
struct PixelTraits;

template <>
struct PixelTraits<ie1g> {
    static constexpr TIEPixelFormat kFormat = ie1g;
    using Pixel = bool;

    static bool Load(const std::uint8_t* row, int x) { return IETestRowBit(row, x); }
    static void Store(std::uint8_t* row, int x, bool white) { IEPutRowBit(row, x, white); }
    static TRGB ToRGB(bool white, PaletteView = {}) { return GrayRGB(white ? 255 : 0); }
};

template <>
struct PixelTraits<ie8p> : BytePixels<ie8p, std::uint8_t> {
    static TRGB ToRGB(Pixel index, PaletteView palette) { return index < palette.size() ? palette[index] : GrayRGB(0); }
};

template <>
struct PixelTraits<ie8g> : BytePixels<ie8g, std::uint8_t> {
    static TRGB ToRGB(Pixel gray, PaletteView = {}) { return GrayRGB(gray); }
    static Pixel FromRGB(TRGB color) { return static_cast<Pixel>(IERGBToGray(color)); }
};

template <>
struct PixelTraits<ie16g> : BytePixels<ie16g, std::uint16_t> {
    static TRGB ToRGB(Pixel gray, PaletteView = {}) { return GrayRGB(gray >> 8); }
    static Pixel FromRGB(TRGB color) {
        return static_cast<Pixel>((color.R * 54484 + color.G * 183241 + color.B * 19275) / 1000);
    }
};

template <>
struct PixelTraits<ie24RGB> : BytePixels<ie24RGB, TRGB> {
    static TRGB ToRGB(Pixel color, PaletteView = {}) { return color; }
    static Pixel FromRGB(TRGB color) { return color; }
};

template <>
struct PixelTraits<ie32f> : BytePixels<ie32f, float> {
    static TRGB ToRGB(Pixel gray, PaletteView = {}) { return GrayRGB(static_cast<int>(UnitSample(gray) * 255)); }
    static Pixel FromRGB(TRGB color) {
        return static_cast<Pixel>((color.R * 0.2126 + color.G * 0.7152 + color.B * 0.0722) / 255);
    }
};

template <>
struct PixelTraits<ieCMYK> : BytePixels<ieCMYK, TCMYK> {
    static TRGB ToRGB(Pixel inks, PaletteView = {}) { return CmykToRgb(inks); }
    static Pixel FromRGB(TRGB color) { return RgbToCmyk(color); }
};

template <>
struct PixelTraits<ieRGB48> : BytePixels<ieRGB48, TRGB48> {
    static TRGB ToRGB(Pixel color, PaletteView = {}) { return IEMakeRGB(color.R >> 8, color.G >> 8, color.B >> 8); }
    static Pixel FromRGB(TRGB color) {
        const auto widen = [](int channel) { return static_cast<std::uint16_t>(channel * 257); };
        return {widen(color.R), widen(color.G), widen(color.B)};
    }
};

template <>
struct PixelTraits<ieCIELab> : BytePixels<ieCIELab, TCIELab> {
    static TRGB ToRGB(Pixel lab, PaletteView = {}) { return IECIELabToRGB(lab); }
    static Pixel FromRGB(TRGB color) { return IERGBToCIELab(color); }
};

template <>
struct PixelTraits<ie32RGB> : BytePixels<ie32RGB, TRGB32> {
    static TRGB ToRGB(Pixel color, PaletteView = {}) { return IEMakeRGB(color.R, color.G, color.B); }
    static Pixel FromRGB(TRGB color) { return {color.B, color.G, color.R, 255}; }
};

// Calls `kernel` with the trait of `format`; for ieNone it calls nothing.
template <class Kernel>
void WithPixelFormat(TIEPixelFormat format, Kernel&& kernel) {
    const auto among = [&]<TIEPixelFormat... Formats>() {
        ((format == Formats ? void(kernel(PixelTraits<Formats>{})) : void()), ...);
    };
    among.template operator()<ie1g, ie8p, ie8g, ie16g, ie24RGB, ie32f, ieCMYK, ieRGB48, ieCIELab, ie32RGB>();
}

}  // namespace qm
