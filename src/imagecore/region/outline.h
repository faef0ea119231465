// Traces the outline of the region in a mask.
#pragma once

#include <QPoint>
#include <vector>

namespace qm {

class TIEMask;

// The outer outline of one connected region, whose bounding box in the mask is tight. It runs clockwise from the top
// left, in pixel-corner coordinates, and names every outer corner twice.
std::vector<QPoint> TraceOutline(const TIEMask& region);

}  // namespace qm
