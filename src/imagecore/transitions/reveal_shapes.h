// The growing shapes through which the larger half of the transitions shows the end picture.
#pragma once

#include "imagecore/transitions/transition_regions.h"

namespace qm::transitions {

enum class Corner : std::uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };
enum class Spin : std::int8_t { Clockwise = 1, CounterClockwise = -1 };
enum class Flow : std::uint8_t { FromCenter, ToCenter };
using Axis = Qt::Orientation;

void Reveal(const TransitionFrame& frame, const QRegion& region);

// Stripes
QRegion SlidingBars(const TransitionFrame& frame, Bars horizontal, Bars vertical);
QRegion CrossedBars(const TransitionFrame& frame);
QRegion Shredded(const TransitionFrame& frame, Shreds horizontal, Shreds vertical);
QRegion Speckled(const TransitionFrame& frame, Edge from);
QRegion Blinds(const TransitionFrame& frame, Axis slats);
QRegion UnevenBlinds(const TransitionFrame& frame, Edge from);
QRegion Lattice(const TransitionFrame& frame, Edge from);

// Grids
QRegion GrowingSquares(const TransitionFrame& frame);
QRegion GrowingTriangles(const TransitionFrame& frame);
QRegion GrowingCircles(const TransitionFrame& frame);
QRegion GrowingDiamonds(const TransitionFrame& frame);
QRegion CornerTriangles(const TransitionFrame& frame);
QRegion RandomSquares(const TransitionFrame& frame);

// Curves
QRegion CurveFromEdge(const TransitionFrame& frame, Edge from);
QRegion CurveFromCorner(const TransitionFrame& frame, Corner from);
QRegion Circle(const TransitionFrame& frame, Flow flow);
QRegion Sweep(const TransitionFrame& frame, Spin spin);

// Polygons
QRegion Diagonal(const TransitionFrame& frame, Corner from);
QRegion DiagonalSweep(const TransitionFrame& frame, Spin spin);
QRegion Starburst(const TransitionFrame& frame, Spin spin);
QRegion Arrow(const TransitionFrame& frame, Edge from);
QRegion BowTie(const TransitionFrame& frame, Axis axis);
QRegion DiagonalCross(const TransitionFrame& frame, Flow flow);
QRegion Diamond(const TransitionFrame& frame, Flow flow);
QRegion DiagonalBox(const TransitionFrame& frame);
QRegion Zigzag(const TransitionFrame& frame, Axis axis);
QRegion TurningRectangle(const TransitionFrame& frame, Spin spin);
QRegion TurningStar(const TransitionFrame& frame, Spin spin);
QRegion SpirallingRectangle(const TransitionFrame& frame, Spin spin);

}  // namespace qm::transitions
