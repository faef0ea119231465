#include "imagecore/encoding/powers.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace qm {
namespace {

constexpr int kFractionLimit = 999'999'999;

bool IsWhole(double value) {
    return value == std::trunc(value);
}

Fraction ApproximatePositive(double value, double tolerance) {
    Fraction best = value < 1 ? Fraction{1, kFractionLimit} : Fraction{static_cast<int>(value), 1};
    double previousDenominator = 0;
    double denominator = 1;
    for (double rest = value; !IsWhole(rest);) {
        rest = 1 / (rest - std::trunc(rest));
        previousDenominator = std::exchange(denominator, previousDenominator + std::trunc(rest) * denominator);
        const double numerator = std::trunc(value * denominator + 0.5);
        if (numerator > INT_MAX || denominator > INT_MAX) {
            break;
        }
        best = {static_cast<int>(numerator), static_cast<int>(denominator)};
        if (std::abs(value - numerator / denominator) < tolerance) {
            break;
        }
    }
    return best;
}

}  // namespace

double IEIntPower(int exponent, double base) {
    double result = 1;
    for (std::int64_t rest = std::abs(std::int64_t{exponent}); rest > 0; rest >>= 1) {
        if (rest & 1) {
            result *= base;
        }
        base *= base;
    }
    return exponent < 0 ? 1 / result : result;
}

double IEPower(double base, double exponent) {
    if (IsWhole(exponent) && std::abs(exponent) <= INT_MAX) {
        return IEIntPower(static_cast<int>(exponent), base);
    }
    return std::pow(base, exponent);
}

double IEPowerD(double base, double exponent) {
    return base == 0 && exponent != 0 ? 0 : IEPower(base, exponent);
}

Fraction IEFloatToRational(double value, double tolerance) {
    if (value == 0 || std::isnan(value)) {
        return {0, 1};
    }
    const double size = std::abs(value);
    Fraction result = size > INT_MAX ? Fraction{kFractionLimit, 1} : ApproximatePositive(size, tolerance);
    if (value < 0) {
        result.Numerator = -result.Numerator;
    }
    return result;
}

}  // namespace qm
