// Small routines that limit, order and round numbers.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/arithmetic.h"

namespace qm {

inline int IECeilToInt(double x) {
    return Ceil(x);
}

inline int IEFloorToInt(double x) {
    return Floor(x);
}

constexpr double IEMinFloat(double a, double b) {
    return b >= a ? a : b;
}

constexpr double IEMaxFloat(double a, double b) {
    return b > a ? b : a;
}

constexpr int IEMinInt(int a, int b) {
    return b < a ? b : a;
}

constexpr int IEMaxInt(int a, int b) {
    return b > a ? b : a;
}

// Unlike std::clamp it accepts `low` above `high`, and tests `low` first.
constexpr int IEClampInt(int value, int low, int high) {
    return value <= low ? low : IEMinInt(value, high);
}

constexpr std::uint8_t IEClampByte(int value) {
    return ClampByte(value);
}

constexpr void IESwapInts(int& a, int& b) {
    std::swap(a, b);
}

constexpr void IESwapBytes(std::uint8_t& a, std::uint8_t& b) {
    std::swap(a, b);
}

// Makes (x1, y1) the top-left and (x2, y2) the bottom-right corner.
constexpr void IEOrderCorners(int& x1, int& y1, int& x2, int& y2) {
    if (x2 < x1) {
        IESwapInts(x1, x2);
    }
    if (y2 < y1) {
        IESwapInts(y1, y2);
    }
}

}  // namespace qm
