#include "imagecore/resample/resample_kernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm {
namespace {

double Sinc(double x) {
    const double angle = std::numbers::pi * x;
    return x == 0 ? 1 : std::sin(angle) / angle;
}

}  // namespace

double IEFilterTriangle(double x) {
    x = std::abs(x);
    return x < 1 ? 1 - x : 0;
}

double IEFilterHermite(double x) {
    x = std::abs(x);
    return x < 1 ? (2 * x - 3) * (x * x) + 1 : 0;
}

double IEFilterBell(double x) {
    x = std::abs(x);
    if (x < 0.5) return 0.75 - x * x;
    return x < 1.5 ? 0.5 * (x - 1.5) * (x - 1.5) : 0;
}

double IEFilterBSpline(double x) {
    x = std::abs(x);
    if (x < 1) return x * x * x / 2 - x * x + 2.0 / 3;
    return x < 2 ? (2 - x) * (2 - x) * (2 - x) / 6 : 0;
}

double IEFilterLanczos3(double x) {
    return std::abs(x) < 3 ? Sinc(x) * Sinc(x / 3) : 0;
}

// The Mitchell-Netravali cubic with B = C = 1/3.
double IEFilterMitchell(double x) {
    x = std::abs(x);
    const double square = x * x;
    const double cube = square * x;
    if (x < 1) return (7 * cube - 12 * square + 16.0 / 3) / 6;
    return x < 2 ? (-7.0 / 3 * cube + 12 * square - 20 * x + 32.0 / 3) / 6 : 0;
}

double IEFilterBox(double x) {
    return x > -0.5 && x <= 0.5 ? 1 : 0;
}

double IEFilterLinear(double x) {
    return IEFilterTriangle(x);
}

double IECubicWeight(double pm1, double p0, double p1, double p2, double fraction, double low, double high) {
    const auto weights = CubicWeights(fraction);
    return std::clamp(pm1 * weights[0] + p0 * weights[1] + p1 * weights[2] + p2 * weights[3], low, high);
}

}  // namespace qm
