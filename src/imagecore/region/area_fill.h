// Filling a rectangle of a bitmap with one colour, row by row with progress.
#pragma once

#include "imagecore/progress.h"
#include "platform/graphics/color.h"
#include "platform/rect.h"

namespace qm {

class TIEBitmap;

// Paints `area`, whose right and bottom are exclusive. In `ie1g` any red at all means white.
void IEFillRectLoop(TIEBitmap& bitmap, const TRect& area, TRGB color, const TIEProgressEvent& progress = {});

}  // namespace qm
