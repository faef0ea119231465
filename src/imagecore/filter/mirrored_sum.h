// The inner loop of the blur: a weighted sum over a kernel that is the same on both sides of its centre, so that the
// two samples at one distance are added before they are weighed.
#pragma once

#include <cstdint>
#include <span>

namespace qm {

// Weights are in units of 1 / kMirroredUnit.
constexpr int kMirroredUnit = 65536;

// The samples at each distance from those of the centre. Before[0] is the centre itself, and After[0] is not read;
// the three spans are as long as one another.
struct MirroredRuns {
    std::span<const std::uint8_t* const> Before;
    std::span<const std::uint8_t* const> After;
    std::span<const int> Weights;  // by distance, none negative
};

// dest[i] = (Weights[0] * Before[0][i] + the sum over d > 0 of Weights[d] * (Before[d][i] + After[d][i])
//            + kMirroredUnit / 2) / kMirroredUnit, truncated and limited to 0..255. `dest` overlaps none of the runs.
void MirroredSum(const MirroredRuns& runs, std::span<std::uint8_t> dest);

}  // namespace qm
