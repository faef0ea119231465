#include "imagecore/filter/weighted_sum.h"

#include <cstdlib>
#include <limits>

#include "platform/arithmetic.h"

#ifdef __x86_64__
#include <immintrin.h>
#endif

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

constexpr std::size_t kVectorBytes = sizeof(__m256i);

// The vector loop multiplies in 16 bits and divides in single precision. That division truncates to the exact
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

[[gnu::target("avx2")]] __m256i LoadVector(const std::uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

// Takes the runs two at a time: their bytes are interleaved, so that one multiply-add serves both.
[[gnu::target("avx2")]] __m256i SumVector(std::span<const WeightedRun> runs, std::size_t offset, int bias,
                                          float divisor) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i start = _mm256_set1_epi32(bias);
    __m256i sums[4] = {start, start, start, start};
    for (std::size_t i = 0; i < runs.size(); i += 2) {
        const WeightedRun first = runs[i];
        const WeightedRun second = i + 1 < runs.size() ? runs[i + 1] : WeightedRun{first.Samples, 0};
        const __m256i weights = _mm256_set1_epi32(second.Weight << 16 | (first.Weight & 0xFFFF));
        const __m256i a = LoadVector(first.Samples + offset);
        const __m256i b = LoadVector(second.Samples + offset);
        const __m256i low = _mm256_unpacklo_epi8(a, b);
        const __m256i high = _mm256_unpackhi_epi8(a, b);
        sums[0] = _mm256_add_epi32(sums[0], _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), weights));
        sums[1] = _mm256_add_epi32(sums[1], _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), weights));
        sums[2] = _mm256_add_epi32(sums[2], _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), weights));
        sums[3] = _mm256_add_epi32(sums[3], _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), weights));
    }
    for (__m256i& sum : sums)
        sum = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(sum), _mm256_set1_ps(divisor)));
    return _mm256_packus_epi16(_mm256_packs_epi32(sums[0], sums[1]), _mm256_packs_epi32(sums[2], sums[3]));
}

[[gnu::target("avx2")]] void SumVectors(std::span<const WeightedRun> runs, int bias, float divisor,
                                        std::span<std::uint8_t> dest) {
    for (std::size_t next = 0; next < dest.size(); next += kVectorBytes) {
        const std::size_t offset = std::min(next, dest.size() - kVectorBytes);  // the last vector overlaps
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&dest[offset]), SumVector(runs, offset, bias, divisor));
    }
}

#endif

}  // namespace

void WeightedSum(std::span<const WeightedRun> runs, int bias, std::int64_t divisor, std::span<std::uint8_t> dest) {
#ifdef __x86_64__
    if (dest.size() >= kVectorBytes && __builtin_cpu_supports("avx2") && FitsVectorLoop(runs, bias, divisor)) {
        SumVectors(runs, bias, static_cast<float>(divisor), dest);
        return;
    }
#endif
    SumOneByOne(runs, bias, divisor, dest);
}

}  // namespace qm
