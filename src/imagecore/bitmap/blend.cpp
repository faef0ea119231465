#include "imagecore/bitmap/blend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/color/hue_models.h"
#include "imagecore/library/settings.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// Several operations come in pairs that differ only in the order of these two arguments.
int Overlay(int s, int d) {
    return d < 128 ? (s * d) >> 7 : 255 - (((255 - s) * (255 - d)) >> 7);
}
int ColorDodge(int s, int d) {
    return s == 255 ? 255 : std::min(255, d * 256 / (255 - s));
}
int ColorBurn(int s, int d) {
    return s == 0 ? 0 : std::max(0, 255 - (255 - d) * 256 / s);
}
int Reflect(int s, int d) {
    return s == 255 ? 255 : std::min(255, d * d / (255 - s));
}
int Freeze(int s, int d) {
    return s == 0 ? 0 : std::max(0, 255 - (255 - d) * (255 - d) / s);
}

int SoftDodge(int s, int d) {
    if (s + d >= 256) return std::max(0, 255 - (255 - s) * 128 / d);
    return s == 255 ? 255 : std::min(255, d * 128 / (255 - s));
}

int SoftLight(int s, int d) {
    const double a = s / 255.0;
    const double b = d / 255.0;
    const double value = a >= 0.5 ? std::sqrt(b) * (2 * a - 1) + 2 * b * (1 - a) : b * b * (1 - 2 * a) + 2 * a * b;
    return Trunc(value * 255);
}

int SoftLightFast(int s, int d) {
    const int product = (s * d) >> 8;
    const int gap = 255 - (((255 - d) * (255 - s)) >> 8) - product;
    return product + ((d * gap) >> 8);
}

// Only the low byte of the result is kept.
int BlendChannel(TIEBlendOperation operation, int s, int d) {
    switch (operation) {
        case ieboCopy: return s;
        case ieboAdd: return ClampByte(d + s);
        case ieboDifference: return std::abs(d - s);
        case ieboDivide: return d / std::max(s, 1);
        case ieboMultiply: return (s * d) >> 8;
        case ieboOr: return d | s;
        case ieboAnd: return d & s;
        case ieboXor: return d ^ s;
        case ieboLighten: return std::max(d, s);
        case ieboDarken: return std::min(d, s);
        case ieboAverage: return (d + s) >> 1;
        case ieboScreen: return 255 - (255 - s) * (255 - d) / 255;
        case ieboNegation: return 255 - std::abs(255 - s - d);
        case ieboExclusion: return d + s - ((s * d) >> 7);
        case ieboOverlay: return Overlay(s, d);
        case ieboHardLight: return Overlay(d, s);
        case ieboSoftLight: return SoftLight(s, d);
        case ieboSoftLightFast: return SoftLightFast(s, d);
        case ieboColorDodge: return ColorDodge(s, d);
        case ieboColorBurn: return ColorBurn(s, d);
        case ieboInverseColorDodge: return ColorDodge(d, s);
        case ieboInverseColorBurn: return ColorBurn(d, s);
        case ieboSoftDodge: return SoftDodge(s, d);
        case ieboSoftBurn: return SoftDodge(d, s);
        case ieboReflect: return Reflect(s, d);
        case ieboGlow: return Reflect(d, s);
        case ieboFreeze: return Freeze(s, d);
        case ieboHeat: return Freeze(d, s);
        case ieboSubtractive: return ClampByte(d + s - 256);
        case ieboInterpolation: return std::min(255, IEBlendCosTable[s] + IEBlendCosTable[d]);
        case ieboStamp: return ClampByte(d + 2 * s - 256);
        default: return d;
    }
}

TRGB BlendHSL(TIEBlendOperation operation, TRGB source, TRGB dest) {
    const HslColor s = IERGBToHSL(source);
    const HslColor d = IERGBToHSL(dest);
    switch (operation) {
        case ieboHue: return IEHSLToRGB({s.H, d.S, d.L});
        case ieboSaturation: return IEHSLToRGB({d.H, s.S, d.L});
        case ieboColor: return IEHSLToRGB({s.H, s.S, d.L});
        default: return IEHSLToRGB({s.H, d.S, s.L});
    }
}

// The destination is the left eye's picture and the source the right eye's.
TRGB OptimizedAnaglyph(TRGB s, TRGB d) {
    const auto mix = [&](double dR, double dG, double dB, double sR, double sG, double sB) {
        return ClampByte(Round(dR * d.R + dG * d.G + dB * d.B + sR * s.R + sG * s.G + sB * s.B));
    };
    return IEMakeRGB(mix(0.4561, 0.500484, 0.176381, -0.0434706, -0.0879388, -0.00155529),
                     mix(-0.0400822, -0.0378246, -0.0157589, 0.378476, 0.73364, -0.0184503),
                     mix(-0.0152161, -0.0205971, -0.00546856, -0.0721527, -0.112961, 1.2264));
}

TRGB Blended(TRGB s, TRGB d, TIEBlendOperation operation, int row) {
    switch (operation) {
        case ieboRed: return IEMakeRGB(s.R, d.G, d.B);
        case ieboGreen: return IEMakeRGB(d.R, s.G, d.B);
        case ieboBlue: return IEMakeRGB(d.R, d.G, s.B);
        case ieboHue:
        case ieboSaturation:
        case ieboColor:
        case ieboHueLightness: return BlendHSL(operation, s, d);
        case ieboAnaglyphGray: return IEMakeRGB(IERGBToGray(d), IERGBToGray(s), IERGBToGray(s));
        case ieboAnaglyphColor: return IEMakeRGB(d.R, s.G, s.B);
        case ieboAnaglyphOptimized: return OptimizedAnaglyph(s, d);
        case ieboEvenRows: return row % 2 == 0 ? s : d;
        case ieboOddRows: return row % 2 != 0 ? s : d;
        default:
            return IEMakeRGB(BlendChannel(operation, s.R, d.R), BlendChannel(operation, s.G, d.G),
                             BlendChannel(operation, s.B, d.B));
    }
}

}  // namespace

std::array<int, 256> BlendCosTable() {
    std::array<int, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = Round(64 - 64 * std::cos(i * std::numbers::pi / 255));
    }
    return table;
}

std::array<int, 256> IEBlendCosTable = BlendCosTable();

void IEBlendPixel(TRGB source, TRGB& dest, TIEBlendOperation operation, int row) {
    dest = Blended(source, dest, operation, row);
}

}  // namespace qm
