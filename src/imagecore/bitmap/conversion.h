// The rules by which the pixels of one format become those of another.
#pragma once

#include "imagecore/bitmap/bitmap.h"

namespace qm {

// Fills `dest`, which has the size of `source` and another format. The settings of `dest` steer the conversion;
// alpha channels are left alone.
void ConvertPixels(const TIEBitmap& source, TIEBitmap& dest);

}  // namespace qm
