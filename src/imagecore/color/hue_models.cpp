#include "imagecore/color/hue_models.h"

#include <algorithm>

#include "imagecore/bitmap/color_words.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr int kFullHsv = 99;

double WrapOnce(double hue) {
    if (hue < 0) return hue + 1;
    return hue > 1 ? hue - 1 : hue;
}

// A channel's level at that distance around the hue circle: it rises from `p` to `q`, stays, and falls back.
double IEHueToChannel(double hue, double q, double p) {
    hue = WrapOnce(hue);
    if (6 * hue < 1) return p + (q - p) * 6 * hue;
    if (2 * hue < 1) return q;
    if (3 * hue < 2) return p + (q - p) * (2.0 / 3 - hue) * 6;
    return p;
}

}  // namespace

HslColor IERGBToHSL(TRGB color) {
    const double red = color.R / 255.0;
    const double green = color.G / 255.0;
    const double blue = color.B / 255.0;
    const auto [low, high] = std::minmax({red, green, blue});
    const double lightness = (high + low) / 2;
    if (high == low) return {0, 0, lightness};

    const double range = high - low;
    const double saturation = range / (lightness < 0.5 ? high + low : 2 - high - low);
    const double sixths = red == high     ? (green - blue) / range
                          : green == high ? (blue - red) / range + 2
                                          : (red - green) / range + 4;
    return {WrapOnce(sixths / 6), saturation, lightness};
}

TRGB IEHSLToRGB(HslColor color) {
    const double hue = WrapOnce(color.H);
    const double saturation = std::clamp(color.S, 0.0, 1.0);
    const double lightness = std::clamp(color.L, 0.0, 1.0);
    if (saturation == 0) return GrayRGB(Round(lightness * 255));

    const double q = lightness > 0.5 ? saturation + lightness - saturation * lightness : lightness * (saturation + 1);
    const double p = 2 * lightness - q;
    const auto channel = [=](double offset) { return ClampByte(Round(IEHueToChannel(hue + offset, q, p) * 255)); };
    return IEMakeRGB(channel(1.0 / 3), channel(0), channel(-1.0 / 3));
}

HsvColor IERGBToHSV(TRGB color) {
    const auto scaled = [](int channel) { return Round(channel / 255.0 * kFullHsv); };
    const int red = scaled(color.R);
    const int green = scaled(color.G);
    const int blue = scaled(color.B);
    const auto [low, value] = std::minmax({red, green, blue});
    const int range = value - low;
    if (range == 0) return {0, 0, value};

    const int hue = red == value     ? (green - blue) * 60 / range
                    : green == value ? (blue - red) * 60 / range + 120
                                     : (red - green) * 60 / range + 240;
    // NOLINTNEXTLINE(clang-analyzer-core.DivideZero): a black colour has no range and returned above.
    return {hue < 0 ? hue + 360 : hue, range * kFullHsv / value, value};
}

TRGB IEHSVToRGB(HsvColor color) {
    const int hue = (color.H % 360 + 360) % 360;
    const int value = std::clamp(color.V, 0, kFullHsv);
    const int chroma = std::clamp(color.S, 0, kFullHsv) * value;
    const auto level = [=](int sixtiethsDown) {
        const int shade = value - chroma * sixtiethsDown / (60 * kFullHsv);
        return Round(1.0 * shade / kFullHsv * 255);
    };
    const int high = level(0);
    const int low = level(60);
    const int rising = level(60 - hue % 60);
    const int falling = level(hue % 60);
    switch (hue / 60) {
        case 0: return IEMakeRGB(high, rising, low);
        case 1: return IEMakeRGB(falling, high, low);
        case 2: return IEMakeRGB(low, high, rising);
        case 3: return IEMakeRGB(low, falling, high);
        case 4: return IEMakeRGB(rising, low, high);
        default: return IEMakeRGB(high, low, falling);
    }
}

}  // namespace qm
