// The grey backgrounds of the preview and print dialogs. Each makes the bitmap a 24-bit one of that size.
#pragma once

namespace qm {

class TBitmap;

// Fine light stripes.
void IEMakeStripedTexture(TBitmap& bitmap, int width, int height);

// Brushed metal: lightest in the middle, with random streaks along the rows.
void IEMakeNoiseTexture(TBitmap& bitmap, int width, int height);

}  // namespace qm
