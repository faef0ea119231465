// Conversions between RGB and the hue-based colour models.
#pragma once

#include "platform/graphics/color.h"

namespace qm {

// Hue, saturation and lightness, each 0..1.
struct HslColor {
    double H = 0;
    double S = 0;
    double L = 0;
};

// Hue 0..359, saturation and value 0..99.
struct HsvColor {
    int H = 0;
    int S = 0;
    int V = 0;

    bool operator==(const HsvColor&) const = default;
};

HslColor IERGBToHSL(TRGB color);
HsvColor IERGBToHSV(TRGB color);

// A hue up to one turn out of range wraps; the other components are limited to their range.
TRGB IEHSLToRGB(HslColor color);
TRGB IEHSVToRGB(HsvColor color);

}  // namespace qm
