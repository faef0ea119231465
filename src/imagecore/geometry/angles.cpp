#include "imagecore/geometry/angles.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "imagecore/geometry/distances.h"
#include "platform/arithmetic.h"

namespace qm {

using std::numbers::pi;

double IEArcTan2(double y, double x) {
    return std::atan2(y, x);
}

double IEArcCos(double cosine) {
    const double limited = std::clamp(cosine, -1.0, 1.0);
    return IEArcTan2(std::sqrt(1 - limited * limited), limited);
}

double IEVectorAngle(QPoint p1, QPoint p2, QPoint p3) {
    if (p1 == p2 || p2 == p3) {
        return 0;
    }
    const double product = QPointF::dotProduct(QPointF(p2) - QPointF(p1), QPointF(p3) - QPointF(p2));
    return IEArcCos(product / (IEPointDistance(p1, p2) * IEPointDistance(p2, p3)));
}

double IELineAngle(QPoint from, QPoint to) {
    const double angle = IEArcTan2(static_cast<double>(from.y()) - to.y(), static_cast<double>(to.x()) - from.x());
    return angle < 0 ? angle + 2 * pi : angle;
}

int IEOrientation(QPoint p1, QPoint p2, QPoint p3) {
    const QPointF first = QPointF(p2) - QPointF(p1);
    const QPointF second = QPointF(p3) - QPointF(p1);
    const double cross = first.x() * second.y() - first.y() * second.x();
    if (cross != 0) {
        return cross > 0 ? 1 : -1;
    }
    if (QPointF::dotProduct(first, second) < 0) {
        return -1;
    }
    return QPointF::dotProduct(first, first) < QPointF::dotProduct(second, second) ? 1 : 0;
}

double IEAngleAtVertex(QPoint p1, QPoint vertex, QPoint p3) {
    const auto side = [](QPoint from, QPoint to) { return from == to ? 1.0 : IEPointDistance(from, to); };
    const double a = side(vertex, p3);
    const double b = side(p1, vertex);
    const double c = side(p1, p3);
    const double angle = IEArcCos((a * a + b * b - c * c) / (2 * a * b));
    return IEOrientation(p1, vertex, p3) == -1 ? 2 * pi - angle : angle;
}

void IERotatePoints(std::span<QPoint> points, QPoint centre, double degrees) {
    const double radians = -degrees * pi / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    for (QPoint& point : points) {
        const QPointF arm = QPointF(point) - QPointF(centre);
        point = centre + QPoint(Trunc(cosine * arm.x() - sine * arm.y()), Trunc(sine * arm.x() + cosine * arm.y()));
    }
}

void IESnapLineAngle(QPoint anchor, QPoint& end) {
    // A line whose sides differ by no more than this is meant to be diagonal.
    constexpr int kDiagonalBand = 30;
    const QPoint reach = end - anchor;
    const int width = std::abs(reach.x());
    const int height = std::abs(reach.y());

    if (width + kDiagonalBand < height) {
        end.setX(anchor.x());
    } else if (height + kDiagonalBand < width) {
        end.setY(anchor.y());
    } else if (reach.x() < 0 && reach.y() < 0) {
        end = anchor - QPoint(1, 1) * std::min(width, height);
    } else if (reach.x() > 0 && reach.y() > 0) {
        end = anchor + QPoint(1, 1) * std::max(width, height);
    } else if (reach.x() < 0) {
        end = anchor + QPoint(-1, 1) * std::max(width, height);
    } else if (reach.y() < 0) {
        end = anchor + QPoint(1, -1) * std::max(width, height);
    }
}

}  // namespace qm
