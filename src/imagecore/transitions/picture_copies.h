// Copying and stretching rectangles of the start or end picture onto a frame of a transition.
#pragma once

#include "platform/graphics/canvas.h"

namespace qm {

// Copies `area` of the picture to the same place.
void CopyInPlace(TCanvas& canvas, const TBitmap& picture, const TRect& area);

// Stretches smoothly; the picture may be the canvas's own. A mirrored `dest` grows by a pixel at both ends.
void IETransitionStretchRect(TCanvas& canvas, const TRect& dest, const TBitmap& picture, const TRect& source,
                             bool mirrorHorizontally = false, bool mirrorVertically = false);

}  // namespace qm
