// The merged picture of an RGB document with transparency holds its colours mixed with white.
#pragma once

#include "imagecore/bitmap/bitmap.h"

namespace qm::psd {

// Whether a merged picture of that pixel format is stored mixed with white when it has an alpha channel. Other
// programs' readers unmix the colours of an RGB document by the merged alpha channel, while they take those of grey
// and CMYK documents as they stand.
bool IsMattedWithWhite(TIEPixelFormat format);

// Mixes the colours of an ie24RGB or ieRGB48 bitmap with white by its alpha channel: colour × alpha + white ×
// (1 - alpha). Opaque pixels stay as they are, transparent ones become white.
void PsdMatteWithWhite(TIEBitmap& bitmap);

// Takes the white back out of the colours of an ie24RGB or ieRGB48 bitmap by its alpha channel: (colour - white ×
// (1 - alpha)) / alpha, rounded down, as other programs' readers do. Transparent pixels keep what they hold, and so
// does the whole bitmap when one of its colours is darker than any mix with white.
void PsdUnmatteWhite(TIEBitmap& bitmap);

}  // namespace qm::psd
