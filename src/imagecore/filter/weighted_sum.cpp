#include "imagecore/filter/weighted_sum.h"

#include <cstdlib>
#include <limits>

#include "imagecore/filter/weighted_sum_vectors.h"
#include "imagecore/library/instruction_set.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

void SumOneByOne(std::span<const WeightedRun> runs, int bias, std::int64_t divisor, std::span<std::uint8_t> dest) {
    for (std::size_t i = 0; i < dest.size(); ++i) {
        std::int64_t sum = bias;
        for (const WeightedRun& run : runs) sum += std::int64_t{run.Weight} * run.Samples[i];
        dest[i] = ClampByte(sum / divisor);
    }
}

#ifdef __x86_64__

// The vector loops multiply in 16 bits and divide in single precision. That division truncates to the exact
// quotient as long as the sums stay below 2^24: a quotient short of a whole number is short by at least 1 / divisor.
bool FitsVectorLoop(std::span<const WeightedRun> runs, int bias, std::int64_t divisor) {
    constexpr std::int64_t kExactInFloat = 1 << 24;
    std::int64_t largestSum = std::abs(bias);
    for (const WeightedRun& run : runs) {
        if (std::abs(run.Weight) > std::numeric_limits<std::int16_t>::max()) return false;
        largestSum += std::abs(run.Weight) * 255;
    }
    return largestSum + 1 < kExactInFloat && divisor < kExactInFloat;
}

#endif

}  // namespace

void WeightedSum(std::span<const WeightedRun> runs, int bias, std::int64_t divisor, std::span<std::uint8_t> dest) {
#ifdef __x86_64__
    constexpr std::size_t kVectorBytes = 32;
    constexpr std::size_t kWideVectorBytes = 64;
    const InstructionSet instructions = UsableInstructionSet();
    if (dest.size() >= kVectorBytes && instructions >= InstructionSet::Avx2 && FitsVectorLoop(runs, bias, divisor)) {
        const bool wide = dest.size() >= kWideVectorBytes && instructions >= InstructionSet::Avx512;
        (wide ? WeightedSumAvx512 : WeightedSumAvx2)(runs.data(), runs.size(), bias, VectorDivisor(divisor),
                                                     dest.data(), dest.size());
        return;
    }
#endif
    SumOneByOne(runs, bias, divisor, dest);
}

}  // namespace qm
