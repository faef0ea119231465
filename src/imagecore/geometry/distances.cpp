#include "imagecore/geometry/distances.h"

#include <QPointF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <ranges>

#include "imagecore/geometry/rectangles.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr double kNothingTested = INT_MAX;

// Sizes come from project files, and a hit test runs at every move of the mouse, so its work has bounds.
constexpr int kWidestPen = 512;
constexpr std::int64_t kMostEllipseSamples = 16'384;

int HalfOf(int penWidth) {
    return std::min(penWidth, kWidestPen) / 2;
}

QPoint MovedBack(QPoint point, std::int64_t dx, std::int64_t dy) {
    return {ClampInt(point.x() - dx), ClampInt(point.y() - dy)};
}

// Differences are taken in floating point, where no pair of coordinates can overflow.
QPointF Vector(QPoint from, QPoint to) {
    return QPointF(to) - QPointF(from);
}

QPointF Map(QPoint point, const PointMapping& mapping) {
    const QPointF offset = Vector(mapping.Origin, point);
    return {offset.x() * mapping.ZoomX + mapping.View.x(), offset.y() * mapping.ZoomY + mapping.View.y()};
}

QPoint MapToPixel(QPoint point, const PointMapping& mapping) {
    const QPointF mapped = Map(point, mapping);
    return {Round(mapped.x()), Round(mapped.y())};
}

double DistanceToEnd(QPoint point, QPoint end) {
    constexpr double kReach = 45'000;
    const QPointF offset = Vector(end, point);
    return std::abs(offset.x()) <= kReach && std::abs(offset.y()) <= kReach ? IEPointDistance(point, end) : kFarAway;
}

// The nearest of the segment's copies under a square pen. Shifting the point the other way is the same.
double DistanceToStroke(QPoint point, QPoint a, QPoint b, int halfPen, double best) {
    const double toMiddle = IEDistPointToSegment(point, a, b);
    if (best == 0 || toMiddle - halfPen * std::numbers::sqrt2 > best) {
        return best;
    }
    for (int dy = -halfPen; dy <= halfPen; ++dy) {
        // Along a row of the pen the distance first falls and then rises.
        const auto distance = [&](int dx) { return IEDistPointToSegment(MovedBack(point, dx, dy), a, b); };
        const auto shifts = std::views::iota(-halfPen, halfPen);
        const auto nearest =
            std::ranges::partition_point(shifts, [&](int dx) { return distance(dx + 1) < distance(dx); });
        best = std::min(best, distance(nearest == shifts.end() ? halfPen : *nearest));
    }
    return best;
}

// An outline is tested as a polygon of chords, an area as a fan of spokes from the centre.
double DistanceToCentredEllipse(QPoint point, int radiusX, int radiusY, bool filled) {
    constexpr double kTurn = 2 * std::numbers::pi;
    const auto circumference = static_cast<std::int64_t>(std::min(radiusX, radiusY) * kTurn);
    const std::int64_t samples =
        std::clamp<std::int64_t>(filled ? circumference : circumference / 8, 2, kMostEllipseSamples);

    double best = kNothingTested;
    QPoint previous(radiusX, 0);
    for (std::int64_t j = 1; j <= samples && best > 0; ++j) {
        const double angle = kTurn * static_cast<double>(j) / static_cast<double>(samples);
        const QPoint sample(Trunc(std::cos(angle) * radiusX), Trunc(std::sin(angle) * radiusY));
        best = std::min(best, filled ? std::trunc(IEDistPointToSegment(point, {0, 0}, sample))
                                     : IEDistPointToSegment(point, previous, sample));
        previous = sample;
    }
    return best;
}

}  // namespace

double IEPointDistance(QPoint a, QPoint b) {
    const QPointF offset = Vector(a, b);
    return std::sqrt(QPointF::dotProduct(offset, offset));
}

double IEDistPointToLine(QPoint point, QPoint a, QPoint b) {
    if (a == b) {
        return IEPointDistance(point, a);
    }
    const QPointF along = Vector(a, b);
    const QPointF toLine = Vector(point, a);
    return std::abs(along.x() * toLine.y() - toLine.x() * along.y()) / IEPointDistance(a, b);
}

double IEDistPointToSegment(QPoint point, QPoint a, QPoint b) {
    if (a == b) {
        return IEPointDistance(point, a);
    }
    const QPointF along = Vector(a, b);
    const double position = QPointF::dotProduct(Vector(a, point), along) / QPointF::dotProduct(along, along);
    if (position < 0) {
        return DistanceToEnd(point, a);
    }
    return position > 1 ? DistanceToEnd(point, b) : IEDistPointToLine(point, a, b);
}

double IEDistPointToPolyline(QPoint point, std::span<const QPoint> points, const PointMapping& mapping, int penWidth,
                             bool closed) {
    if (points.empty()) {
        return kFarAway;
    }
    const int halfPen = std::max(HalfOf(penWidth), 0);
    double best = kFarAway;
    QPoint previous = MapToPixel(closed ? points.back() : points.front(), mapping);
    for (const QPoint stored : points.subspan(closed ? 0 : 1)) {
        const QPoint current = MapToPixel(stored, mapping);
        best = DistanceToStroke(point, previous, current, halfPen, best);
        previous = current;
    }
    return best;
}

double IEDistPointToEllipse(QPoint point, const TRect& bounds, bool filled, int penWidth) {
    const std::int64_t radiusX = (std::int64_t{bounds.Right} - bounds.Left) / 2;
    const std::int64_t radiusY = (std::int64_t{bounds.Bottom} - bounds.Top) / 2;
    const QPoint fromCentre = MovedBack(point, bounds.Left + radiusX, bounds.Top + radiusY);
    double best = kNothingTested;
    for (int k = -HalfOf(penWidth); k <= HalfOf(penWidth) && best > 0; ++k) {
        best =
            std::min(best, DistanceToCentredEllipse(fromCentre, ClampInt(radiusX + k), ClampInt(radiusY + k), filled));
    }
    return best;
}

double IEDistPointToRectFrame(QPoint point, const TRect& frame, bool filled, int penWidth) {
    const QPoint corners[] = {
        {frame.Left, frame.Top}, {frame.Right, frame.Top}, {frame.Right, frame.Bottom}, {frame.Left, frame.Bottom}};
    double best = kNothingTested;
    for (int k = -HalfOf(penWidth); k <= HalfOf(penWidth); ++k) {
        const QPoint shifted = MovedBack(point, k, k);
        if (filled && IEPointInRect(shifted, frame)) {
            return 0;
        }
        for (int side = 0; side < 4; ++side) {
            best = std::min(best, IEDistPointToSegment(shifted, corners[side], corners[(side + 1) % 4]));
        }
    }
    return best;
}

bool IEPointInPolygon(QPoint point, std::span<const QPoint> polygon) {
    return IEPointInScaledPolygon(point, polygon, {});
}

bool IEPointInScaledPolygon(QPoint point, std::span<const QPoint> polygon, const PointMapping& mapping) {
    if (polygon.empty()) {
        return false;
    }
    bool inside = false;
    QPointF from = Map(polygon.back(), mapping);
    for (const QPoint vertex : polygon) {
        const QPointF to = Map(vertex, mapping);
        const bool crossesRow = (to.y() <= point.y()) != (from.y() <= point.y());
        if (crossesRow && point.x() < (from.x() - to.x()) * (point.y() - to.y()) / (from.y() - to.y()) + to.x()) {
            inside = !inside;
        }
        from = to;
    }
    return inside;
}

}  // namespace qm
