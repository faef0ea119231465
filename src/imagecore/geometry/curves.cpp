#include "imagecore/geometry/curves.h"

#include <QPointF>
#include <algorithm>
#include <cmath>

#include "platform/arithmetic.h"

namespace qm {

std::vector<QPoint> IEBezierPoints(QPoint p0, QPoint p1, QPoint p2, QPoint p3, int count) {
    std::vector<QPoint> points;
    double t = 0;
    for (int i = 0; i < count; ++i) {
        t += 1.0 / count;
        const double u = 1 - t;
        const QPointF point = QPointF(p0) * (u * u * u) + QPointF(p1) * (3 * t * u * u) +
                              QPointF(p2) * (3 * t * t * u) + QPointF(p3) * (t * t * t);
        points.emplace_back(Round(point.x()), Round(point.y()));
    }
    return points;
}

std::vector<double> IEGaussianCurve(int count, double low, double high, double sigma) {
    std::vector<double> values;
    double peak = 0;
    for (int i = 0; i < count; ++i) {
        const double x = 2.0 * i / count - 1;
        values.push_back(std::exp(-0.5 * sigma * sigma * x * x));
        peak = std::max(peak, values.back());
    }
    for (double& value : values) {
        value = value / peak * (high - low) + low;
    }
    return values;
}

}  // namespace qm
