// The inner loop of every separable filter: the weighted sum of several runs of bytes.
#pragma once

#include <cstdint>
#include <span>

namespace qm {

struct WeightedRun {
    const std::uint8_t* Samples = nullptr;
    int Weight = 0;
};

// dest[i] = (the sum of Weight * Samples[i] over all runs + bias) / divisor, truncated and limited to 0..255.
// `divisor` is positive, and `dest` overlaps none of the runs.
void WeightedSum(std::span<const WeightedRun> runs, int bias, std::int64_t divisor, std::span<std::uint8_t> dest);

}  // namespace qm
