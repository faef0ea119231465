// The ways in which a source colour is combined with the colour that is already there.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/color.h"

namespace qm {

// The values are stored with every layer.
enum TIEBlendOperation : std::uint8_t {
    ieboCopy,
    ieboAdd,
    ieboDifference,
    ieboDivide,
    ieboMultiply,
    ieboOr,
    ieboAnd,
    ieboXor,
    ieboLighten,
    ieboDarken,
    ieboAverage,
    ieboScreen,
    ieboNegation,
    ieboExclusion,
    ieboOverlay,
    ieboHardLight,
    ieboSoftLight,
    ieboSoftLightFast,
    ieboColorDodge,
    ieboColorBurn,
    ieboInverseColorDodge,
    ieboInverseColorBurn,
    ieboSoftDodge,
    ieboSoftBurn,
    ieboReflect,
    ieboGlow,
    ieboFreeze,
    ieboHeat,
    ieboSubtractive,
    ieboInterpolation,
    ieboStamp,
    ieboRed,
    ieboGreen,
    ieboBlue,
    ieboHue,
    ieboSaturation,
    ieboColor,
    ieboHueLightness,
    ieboAnaglyphGray,
    ieboAnaglyphColor,
    ieboAnaglyphOptimized,
    ieboEvenRows,
    ieboOddRows,
};

// Entry i is 64 - 64 cos(i pi / 255), 0..128: one half of the interpolation blend. The start-up of the library
// fills the table again from `BlendCosTable`.
std::array<int, 256> BlendCosTable();
extern std::array<int, 256> IEBlendCosTable;

// An unknown operation leaves `dest` alone. Only ieboEvenRows and ieboOddRows look at `row`.
void IEBlendPixel(TRGB source, TRGB& dest, TIEBlendOperation operation, int row);

// Moves `dest` toward `source` by weight / 256, rounding down; weight 255 gives `source` exactly.
constexpr std::uint8_t AlphaBlend(std::uint8_t source, std::uint8_t dest, int weight) {
    const int fraction = weight + (weight == 255);
    return static_cast<std::uint8_t>(dest + (((source - dest) * fraction) >> 8));
}

constexpr TRGB AlphaBlend(TRGB source, TRGB dest, int weight) {
    return {.B = AlphaBlend(source.B, dest.B, weight),
            .G = AlphaBlend(source.G, dest.G, weight),
            .R = AlphaBlend(source.R, dest.R, weight)};
}

}  // namespace qm
