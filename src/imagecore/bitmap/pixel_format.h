// The pixel formats of a bitmap and the layout of one pixel in each.
#pragma once

#include <array>
#include <cstdint>

#include "platform/enum_set.h"
#include "platform/graphics/color.h"

namespace qm {

// The values are stored in files and on the clipboard.
enum TIEPixelFormat : std::uint8_t {
    ieNone,    // No image.
    ie1g,      // One bit, most significant first; 1 is white.
    ie8p,      // Palette index.
    ie8g,      // Grey byte; also the format of every alpha channel.
    ie16g,     // Grey word.
    ie24RGB,   // TRGB.
    ie32f,     // Grey float, 0.0 black to 1.0 white.
    ieCMYK,    // TCMYK.
    ieRGB48,   // TRGB48.
    ieCIELab,  // TCIELab.
    ie32RGB,   // TRGB32.
};

using TIEPixelFormats = EnumSet<TIEPixelFormat>;

// Each byte holds 255 minus the ink, so four times 255 is white.
struct TCMYK {
    std::uint8_t C, M, Y, K;
    bool operator==(const TCMYK&) const = default;
};

// Red comes first, the reverse of TRGB.
struct TRGB48 {
    std::uint16_t R, G, B;
    bool operator==(const TRGB48&) const = default;
};

// Lightness 0..255; a and b are signed.
struct TCIELab {
    std::uint8_t L;
    std::int8_t A, B;
    bool operator==(const TCIELab&) const = default;
};

// Colour operations leave the fourth byte alone; transparency lives in the alpha channel.
struct TRGB32 {
    std::uint8_t B, G, R, A;
    bool operator==(const TRGB32&) const = default;
};

constexpr int kPaletteEntries = 256;

constexpr int BitCountOf(TIEPixelFormat format) {
    constexpr std::array kBits{0, 1, 8, 8, 16, 24, 32, 32, 48, 24, 32};
    return format < kBits.size() ? kBits[format] : 0;
}

constexpr int ChannelCountOf(TIEPixelFormat format) {
    constexpr std::array kChannels{0, 1, 1, 1, 1, 3, 1, 4, 3, 3, 4};
    return format < kChannels.size() ? kChannels[format] : 0;
}

// 0 for ie1g, whose pixels are smaller than a byte.
constexpr int BytesPerPixelOf(TIEPixelFormat format) {
    return BitCountOf(format) / 8;
}

}  // namespace qm
