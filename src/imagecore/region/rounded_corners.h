// Rounded corners cut out of a picture's transparency.
#pragma once

namespace qm {

class TIEBitmap;

// Makes the corners transparent outside a curve of the two radii.
void IERoundAlphaCorners(TIEBitmap& bitmap, int radiusX, int radiusY);

}  // namespace qm
