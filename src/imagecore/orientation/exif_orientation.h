// Sets a photograph upright by the orientation that its camera recorded.
#pragma once

namespace qm {

class TIEBitmap;

// Values other than 2 to 8 change nothing. The alpha channel follows.
void IEApplyExifOrientation(TIEBitmap& bitmap, int orientation);

}  // namespace qm
