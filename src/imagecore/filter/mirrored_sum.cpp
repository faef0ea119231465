#include "imagecore/filter/mirrored_sum.h"

#include <limits>

#include "imagecore/filter/mirrored_sum_vectors.h"
#include "imagecore/library/instruction_set.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

void SumOneByOne(const MirroredRuns& runs, std::span<std::uint8_t> dest) {
    const std::uint8_t* centre = runs.Before[0];
    for (std::size_t i = 0; i < dest.size(); ++i) {
        std::int64_t sum = kMirroredUnit / 2 + std::int64_t{runs.Weights[0]} * centre[i];
        for (std::size_t d = 1; d < runs.Weights.size(); ++d) {
            sum += std::int64_t{runs.Weights[d]} * (runs.Before[d][i] + runs.After[d][i]);
        }
        dest[i] = ClampByte(sum / kMirroredUnit);
    }
}

#ifdef __x86_64__

// The vector loops weigh sums of two samples as signed 16-bit numbers and add up in 32 bits.
bool FitsVectorLoop(const MirroredRuns& runs) {
    std::int64_t largestSum = kMirroredUnit / 2;
    for (const int weight : runs.Weights) {
        if (weight < 0 || weight > std::numeric_limits<std::int16_t>::max()) return false;
        largestSum += std::int64_t{weight} * 2 * 255;
    }
    return largestSum <= std::numeric_limits<std::int32_t>::max();
}

// The distances go two at a time.
std::size_t PairUp(const MirroredRuns& runs, DistancePair* pairs) {
    const std::size_t distances = runs.Weights.size();
    std::size_t count = 0;
    for (std::size_t d = 0; d < distances; d += 2, ++count) {
        DistancePair& pair = pairs[count];
        const bool hasSecond = d + 1 < distances;
        pair.Before[0] = runs.Before[d];
        pair.After[0] = runs.After[d];
        pair.Before[1] = hasSecond ? runs.Before[d + 1] : runs.Before[0];
        pair.After[1] = hasSecond ? runs.After[d + 1] : runs.Before[0];
        pair.Weights = (hasSecond ? runs.Weights[d + 1] : 0) << 16 | runs.Weights[d];
    }
    return count;
}

#endif

}  // namespace

void MirroredSum(const MirroredRuns& runs, std::span<std::uint8_t> dest) {
#ifdef __x86_64__
    constexpr std::size_t kMostDistances = 256;
    const InstructionSet instructions = UsableInstructionSet();
    const bool wide = instructions >= InstructionSet::Avx512 && dest.size() >= 64;
    if ((wide || (instructions >= InstructionSet::Avx2 && dest.size() >= 32)) &&
        runs.Weights.size() <= kMostDistances && FitsVectorLoop(runs)) {
        DistancePair pairs[kMostDistances / 2];
        const std::size_t count = PairUp(runs, pairs);
        (wide ? SumVectorsAvx512 : SumVectorsAvx2)(pairs, count, dest.data(), dest.size());
        return;
    }
#endif
    SumOneByOne(runs, dest);
}

}  // namespace qm
