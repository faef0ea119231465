// Distances from a point to shapes, and containment in polygons: the hit tests of objects and selections.
#pragma once

#include <QPoint>
#include <span>

#include "platform/rect.h"

namespace qm {

// The distance to something that is out of reach, or not there.
inline constexpr double kFarAway = 1'000'000;

// Takes stored points to the view: (point - Origin) x Zoom + View.
struct PointMapping {
    QPoint Origin = {};
    QPoint View = {};
    double ZoomX = 1;
    double ZoomY = 1;
};

double IEPointDistance(QPoint a, QPoint b);

// To the infinite line through `a` and `b`; to `a` when the two coincide.
double IEDistPointToLine(QPoint point, QPoint a, QPoint b);

// kFarAway when the nearest point is an end that lies more than 45,000 pixels off.
double IEDistPointToSegment(QPoint point, QPoint a, QPoint b);

// To the stroke that a pen of that width draws through the mapped points.
double IEDistPointToPolyline(QPoint point, std::span<const QPoint> points, const PointMapping& mapping, int penWidth,
                             bool closed);

// To the outline of the ellipse inscribed in `bounds`, or to its area when it is filled.
double IEDistPointToEllipse(QPoint point, const TRect& bounds, bool filled, int penWidth);
double IEDistPointToRectFrame(QPoint point, const TRect& frame, bool filled, int penWidth);

// By the even-odd rule. Left and top edges are inside, right and bottom edges outside.
bool IEPointInPolygon(QPoint point, std::span<const QPoint> polygon);
bool IEPointInScaledPolygon(QPoint point, std::span<const QPoint> polygon, const PointMapping& mapping);

}  // namespace qm
