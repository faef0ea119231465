// Selection by colour: the pixels whose channels all lie within a tolerance of those under a start point.
#pragma once

#include <QPoint>
#include <vector>

namespace qm {

class TIEBitmap;
class TIEMask;

// The outline of the 4-connected region, clockwise, in pixel-corner coordinates; empty when the start lies outside
// the bitmap. `dilate` closes small gaps, but never grows past the region's bounding box.
std::vector<QPoint> IEMagicWandPolygon(const TIEBitmap& bitmap, int x, int y, int tolerance, bool dilate);

// Writes `value` into the mask over the 4-connected region, grown by one pixel with `dilate`.
void IEMagicWandFloodFill(const TIEBitmap& bitmap, int x, int y, int value, TIEMask& mask, int tolerance, bool dilate);

// Writes `value` into the mask at every matching pixel, connected or not.
void IEMagicWandGlobal(const TIEBitmap& bitmap, int x, int y, int value, TIEMask& mask, int tolerance);

}  // namespace qm
