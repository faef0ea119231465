// Conversions between sRGB and the colour spaces that pictures come in, other than CMYK. Any thread may use them.
#pragma once

#include "imagecore/bitmap/pixel_format.h"
#include "platform/graphics/color.h"

namespace qm {

// With a D65 white.
TCIELab IERGBToCIELab(TRGB color);
TRGB IECIELabToRGB(TCIELab lab);

// The full-range form of JPEG files.
TRGB IEYCbCrToRGB(int y, int cb, int cr);

}  // namespace qm
