#include "imagecore/color/color_spaces.h"

#include <array>
#include <cmath>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/encoding/powers.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// The D65 white, with Y = 1.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteZ = 1.08883;

// Below this share of the white, L*a*b* replaces the cube root by a straight line.
constexpr double kLabKnee = 0.008856;
constexpr double kLabSlope = 7.787;
constexpr double kLabOffset = 16.0 / 116;

double LabCurve(double share) {
    return share > kLabKnee ? std::cbrt(share) : kLabSlope * share + kLabOffset;
}

double InverseLabCurve(double value) {
    const double cube = value * value * value;
    return cube > kLabKnee ? cube : (value - kLabOffset) / kLabSlope;
}

double ToLinearLight(std::uint8_t channel) {
    static const std::array<double, 256> kLevels = [] {
        std::array<double, 256> levels{};
        for (int i = 0; i < 256; ++i) {
            const double value = i / 255.0;
            levels[i] = value <= 0.03928 ? value / 12.92 : IEPowerD((value + 0.055) / 1.055, 2.4);
        }
        return levels;
    }();
    return kLevels[channel];
}

std::uint8_t FromLinearLight(double light) {
    const double value = light <= 0.0031308 ? 12.92 * light : 1.055 * IEPowerD(light, 1 / 2.4) - 0.055;
    return ClampByte(Round(value * 255));
}

}  // namespace

TCIELab IERGBToCIELab(TRGB color) {
    const double red = ToLinearLight(color.R);
    const double green = ToLinearLight(color.G);
    const double blue = ToLinearLight(color.B);
    const double x = (0.412453 * red + 0.35758 * green + 0.180423 * blue) / kWhiteX;
    const double y = 0.212671 * red + 0.71516 * green + 0.072169 * blue;
    const double z = (0.019334 * red + 0.119193 * green + 0.950227 * blue) / kWhiteZ;

    const double curveY = LabCurve(y);
    const double lightness = y > kLabKnee ? 116 * curveY - 16 : 903.3 * y;
    return {ClampByte(Trunc(lightness * 255 / 100)), static_cast<std::int8_t>(Trunc(500 * (LabCurve(x) - curveY))),
            static_cast<std::int8_t>(Trunc(200 * (curveY - LabCurve(z))))};
}

TRGB IECIELabToRGB(TCIELab lab) {
    const auto [lightness, a, b] = lab;
    const double curveY = (lightness * 100.0 / 255 + 16) / 116;
    const double x = InverseLabCurve(a / 500.0 + curveY) * kWhiteX;
    const double y = InverseLabCurve(curveY);
    const double z = InverseLabCurve(curveY - b / 200.0) * kWhiteZ;
    return IEMakeRGB(FromLinearLight(3.2406 * x - 1.5372 * y - 0.4986 * z),
                     FromLinearLight(-0.9689 * x + 1.8758 * y + 0.0415 * z),
                     FromLinearLight(0.0557 * x - 0.204 * y + 1.057 * z));
}

TRGB IEYCbCrToRGB(int y, int cb, int cr) {
    const int blueShift = cb - 128;
    const int redShift = cr - 128;
    return IEMakeRGB(ClampByte(Trunc(y + 1.402 * redShift)),
                     ClampByte(Trunc(y - 0.34414 * blueShift - 0.71414 * redShift)),
                     ClampByte(Trunc(y + 1.772 * blueShift)));
}

}  // namespace qm
