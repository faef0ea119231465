// Sampled curves.
#pragma once

#include <QPoint>
#include <vector>

namespace qm {

// `count` points of the cubic Bezier curve at equal steps of its parameter, without p0 and ending in p3.
std::vector<QPoint> IEBezierPoints(QPoint p0, QPoint p1, QPoint p2, QPoint p3, int count);

// `count` samples of a bell over -1..1 that is `high` in the middle and falls toward `low`, the faster
// the larger `sigma` is.
std::vector<double> IEGaussianCurve(int count, double low, double high, double sigma);

}  // namespace qm
