// Angles between points on the screen, where y points down. Results are in radians.
#pragma once

#include <QPoint>
#include <span>

namespace qm {

double IEArcTan2(double y, double x);

// Rounding may push a cosine a little beyond -1..1; it is taken as the limit.
double IEArcCos(double cosine);

// Between the directions p1 -> p2 and p2 -> p3, 0..pi; 0 when either has no length.
double IEVectorAngle(QPoint p1, QPoint p2, QPoint p3);

// The direction from -> to, counter-clockwise from the right, 0..2 pi.
double IELineAngle(QPoint from, QPoint to);

// 1 when p1 -> p2 -> p3 turns clockwise on the screen, -1 when counter-clockwise. Points on one line
// give -1 when p1 is in the middle, 1 when p2 is, and 0 when p3 is.
int IEOrientation(QPoint p1, QPoint p2, QPoint p3);

// The angle at `vertex` between the other two points, 0..2 pi.
double IEAngleAtVertex(QPoint p1, QPoint vertex, QPoint p3);

// A positive angle turns counter-clockwise.
void IERotatePoints(std::span<QPoint> points, QPoint centre, double degrees);

// Moves `end` so that the line from `anchor` is horizontal, vertical or diagonal.
void IESnapLineAngle(QPoint anchor, QPoint& end);

}  // namespace qm
