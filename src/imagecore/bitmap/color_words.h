// Conversions between the forms of one colour: TColor (red in the low byte), TRGB and ARGB words.
#pragma once

#include <cstdint>

#include "imagecore/library/settings.h"
#include "platform/graphics/color.h"

namespace qm {

// `b0` becomes the low byte.
constexpr std::uint32_t IEPackBytes(int b0, int b1, int b2, int b3) {
    const auto low = [](int value) { return static_cast<std::uint32_t>(value) & 0xFF; };
    return low(b0) | low(b1) << 8 | low(b2) << 16 | low(b3) << 24;
}

constexpr TRGB IEMakeRGB(int r, int g, int b) {
    return {.B = static_cast<std::uint8_t>(b), .G = static_cast<std::uint8_t>(g), .R = static_cast<std::uint8_t>(r)};
}

constexpr TRGB GrayRGB(int level) {
    return IEMakeRGB(level, level, level);
}

constexpr bool IESameRGB(TRGB a, TRGB b) {
    return a == b;
}

// The library's grey by the grey weights as they stand when it is made: a loop that stores bytes would otherwise
// read the weights again for every pixel, as a byte that it stores might be one of theirs.
struct GrayWeights {
    int Red = IEGrayWeightRed;
    int Green = IEGrayWeightGreen;
    int Blue = IEGrayWeightBlue;

    int operator()(TRGB color) const { return (color.R * Red + color.G * Green + color.B * Blue) / 100; }
};

// The library's grey, by the current grey weights.
inline int IERGBToGray(TRGB color) {
    return GrayWeights()(color);
}

// Turns a TColor into a packed TRGB word and back; the top byte becomes 0.
constexpr std::uint32_t IESwapRedBlue(std::uint32_t value) {
    return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
}

// System colours are resolved.
inline TRGB IEColorToRGB(TColor color) {
    return ToRGB(color);
}

// Blue in the low byte, alpha in the top one.
inline std::uint32_t IEColorToARGB(TColor color, int alpha) {
    const TRGB rgb = IEColorToRGB(color);
    return IEPackBytes(rgb.B, rgb.G, rgb.R, alpha);
}

}  // namespace qm
