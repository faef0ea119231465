// The reconstruction kernels of the resampling filters.
#pragma once

#include <array>

#include "imagecore/resample/resample_filter.h"

namespace qm {

double IEFilterTriangle(double x);
double IEFilterHermite(double x);
double IEFilterBell(double x);
double IEFilterBSpline(double x);
double IEFilterLanczos3(double x);
double IEFilterMitchell(double x);
double IEFilterBox(double x);
double IEFilterLinear(double x);

struct ResampleKernel {
    double (*Function)(double x);
    double Support;  // the function is 0 from this distance on
};

// For `rfTriangle` .. `rfLinear`, in that order.
inline constexpr std::array<ResampleKernel, 8> IEResampleFilterTable{{
    {IEFilterTriangle, 1.0},
    {IEFilterHermite, 1.0},
    {IEFilterBell, 1.5},
    {IEFilterBSpline, 2.0},
    {IEFilterLanczos3, 3.0},
    {IEFilterMitchell, 2.0},
    {IEFilterBox, 1.0},
    {IEFilterLinear, 1.0},
}};

constexpr bool IsKernelFilter(TResampleFilter filter) {
    return filter >= rfTriangle && filter <= rfLinear;
}

// The weights of four consecutive samples for a position `f` (0..1) past the second: cubic convolution with a = -1.
constexpr std::array<double, 4> CubicWeights(double f) {
    return {-f * (1 - f) * (1 - f), 1 - 2 * f * f + f * f * f, f * (1 + f - f * f), f * f * (f - 1)};
}

// The value between `p0` and `p1` by those weights, limited to `low` .. `high`.
double IECubicWeight(double pm1, double p0, double p1, double p2, double fraction, double low, double high);

}  // namespace qm
