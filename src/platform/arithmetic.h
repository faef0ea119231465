// Rounding and size arithmetic that is exact, and defined for every input.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

#include "platform/errors.h"

namespace qm {

constexpr int ClampInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

template <std::integral T>
constexpr std::uint8_t ClampByte(T value) {
    return static_cast<std::uint8_t>(std::clamp<T>(value, 0, 255));
}

// Toward zero. Like its three siblings it saturates, and turns NaN into 0, where a cast would be undefined.
inline int Trunc(double value) {
    constexpr double kLimit = std::numeric_limits<int>::max();
    if (std::abs(value) <= kLimit) [[likely]]
        return static_cast<int>(value);
    if (std::isnan(value)) return 0;
    return value > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// To the nearest integer, ties to even.
inline int Round(double value) {
    return Trunc(std::rint(value));
}
inline int Floor(double value) {
    return Trunc(std::floor(value));
}
inline int Ceil(double value) {
    return Trunc(std::ceil(value));
}

// value * numerator / denominator to the nearest integer, ties away from zero; -1 for a denominator of 0.
constexpr int MulDiv(int value, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t half = std::int64_t{denominator} / 2;
    return ClampInt(((product < 0) == (denominator < 0) ? product + half : product - half) / denominator);
}

// The quotient rounded up, for a value of at least 0 and a positive divisor.
template <std::integral T>
constexpr T CeilDiv(T value, std::type_identity_t<T> divisor) {
    return value / divisor + (value % divisor != 0);
}

// The product of counts that came from outside. Throws CorruptInput when one is negative or the product overflows.
template <std::integral... Factors>
std::size_t CheckedSize(Factors... factors) {
    std::int64_t product = 1;
    if ((... || (__builtin_mul_overflow(product, factors, &product) || factors < Factors{}))) {
        throw CorruptInput("Size out of range");
    }
    return static_cast<std::size_t>(product);
}

}  // namespace qm
