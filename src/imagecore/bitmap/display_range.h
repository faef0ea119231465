// Spreads the samples between a bitmap's RangeLow and RangeHigh over the 256 levels of a byte.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "imagecore/bitmap/render_options.h"
#include "platform/arithmetic.h"

namespace qm {

inline bool HasDisplayRange(const DisplaySettings& settings) {
    return settings.RangeHigh - settings.RangeLow != 0;
}

// For whole samples the limits are truncated, though the distance between them is not.
template <class Sample>
std::uint8_t ThroughDisplayRange(Sample sample, const DisplaySettings& settings) {
    const double low = std::is_integral_v<Sample> ? Trunc(settings.RangeLow) : settings.RangeLow;
    const double high = std::is_integral_v<Sample> ? Trunc(settings.RangeHigh) : settings.RangeHigh;
    const double limited = std::min(std::max<double>(sample, low), high);
    return ClampByte(Trunc((limited - low) / (settings.RangeHigh - settings.RangeLow) * 255));
}

}  // namespace qm
