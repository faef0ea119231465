#include "imagecore/filter/weighted_sum.h"

#include <cstdlib>
#include <limits>

#include "imagecore/library/instruction_set.h"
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
constexpr std::size_t kWideVectorBytes = sizeof(__m512i);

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

// A divisor that is a power of two has an exact reciprocal, and multiplying by it gives the quotient's very bits.
struct Divisor {
    explicit Divisor(std::int64_t divisor)
        : Value(static_cast<float>(divisor)), Reciprocal(1 / Value), IsPowerOfTwo((divisor & (divisor - 1)) == 0) {}

    float Value;
    float Reciprocal;
    bool IsPowerOfTwo;
};

[[gnu::target("avx2")]] __m256 Quotient(__m256 sums, Divisor divisor) {
    return divisor.IsPowerOfTwo ? _mm256_mul_ps(sums, _mm256_set1_ps(divisor.Reciprocal))
                                : _mm256_div_ps(sums, _mm256_set1_ps(divisor.Value));
}

[[gnu::target("avx512bw")]] __m512 Quotient(__m512 sums, Divisor divisor) {
    return divisor.IsPowerOfTwo ? _mm512_mul_ps(sums, _mm512_set1_ps(divisor.Reciprocal))
                                : _mm512_div_ps(sums, _mm512_set1_ps(divisor.Value));
}

// The second of a pair of runs, and the two weights as one multiplier of 16-bit pairs; an odd run out pairs with
// itself at weight 0.
struct RunPair {
    RunPair(std::span<const WeightedRun> runs, std::size_t i)
        : First(runs[i]),
          Second(i + 1 < runs.size() ? runs[i + 1] : WeightedRun{First.Samples, 0}),
          Weights(Second.Weight << 16 | (First.Weight & 0xFFFF)) {}

    WeightedRun First;
    WeightedRun Second;
    int Weights;
};

// Takes the runs two at a time: their bytes are interleaved, so that one multiply-add serves both.
[[gnu::target("avx2")]] __m256i SumVector(std::span<const WeightedRun> runs, std::size_t offset, int bias,
                                          Divisor divisor) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i start = _mm256_set1_epi32(bias);
    __m256i sums[4] = {start, start, start, start};
    for (std::size_t i = 0; i < runs.size(); i += 2) {
        const RunPair pair(runs, i);
        const __m256i weights = _mm256_set1_epi32(pair.Weights);
        const __m256i a = LoadVector(pair.First.Samples + offset);
        const __m256i b = LoadVector(pair.Second.Samples + offset);
        const __m256i low = _mm256_unpacklo_epi8(a, b);
        const __m256i high = _mm256_unpackhi_epi8(a, b);
        sums[0] = _mm256_add_epi32(sums[0], _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), weights));
        sums[1] = _mm256_add_epi32(sums[1], _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), weights));
        sums[2] = _mm256_add_epi32(sums[2], _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), weights));
        sums[3] = _mm256_add_epi32(sums[3], _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), weights));
    }
    for (__m256i& sum : sums) sum = _mm256_cvttps_epi32(Quotient(_mm256_cvtepi32_ps(sum), divisor));
    return _mm256_packus_epi16(_mm256_packs_epi32(sums[0], sums[1]), _mm256_packs_epi32(sums[2], sums[3]));
}

[[gnu::target("avx2")]] void SumVectors(std::span<const WeightedRun> runs, int bias, Divisor divisor,
                                        std::span<std::uint8_t> dest) {
    for (std::size_t next = 0; next < dest.size(); next += kVectorBytes) {
        const std::size_t offset = std::min(next, dest.size() - kVectorBytes);  // the last vector overlaps
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&dest[offset]), SumVector(runs, offset, bias, divisor));
    }
}

// The same with twice the width, and with the multiply-add that accumulates as well. Both work on each 128-bit lane
// alone, so the bytes come out in the same order.
[[gnu::target("avx512bw,avx512vnni")]] __m512i SumWideVector(std::span<const WeightedRun> runs, std::size_t offset,
                                                             int bias, Divisor divisor) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i start = _mm512_set1_epi32(bias);
    __m512i sums[4] = {start, start, start, start};
    for (std::size_t i = 0; i < runs.size(); i += 2) {
        const RunPair pair(runs, i);
        const __m512i weights = _mm512_set1_epi32(pair.Weights);
        const __m512i a = _mm512_loadu_si512(pair.First.Samples + offset);
        const __m512i b = _mm512_loadu_si512(pair.Second.Samples + offset);
        const __m512i low = _mm512_unpacklo_epi8(a, b);
        const __m512i high = _mm512_unpackhi_epi8(a, b);
        sums[0] = _mm512_dpwssd_epi32(sums[0], _mm512_unpacklo_epi8(low, zero), weights);
        sums[1] = _mm512_dpwssd_epi32(sums[1], _mm512_unpackhi_epi8(low, zero), weights);
        sums[2] = _mm512_dpwssd_epi32(sums[2], _mm512_unpacklo_epi8(high, zero), weights);
        sums[3] = _mm512_dpwssd_epi32(sums[3], _mm512_unpackhi_epi8(high, zero), weights);
    }
    // The zero-masking forms with every lane set: the plain ones trip GCC 12's warning about uninitialised values.
    constexpr __mmask16 kAll = 0xFFFF;
    for (__m512i& sum : sums) {
        sum = _mm512_maskz_cvttps_epi32(kAll, Quotient(_mm512_maskz_cvtepi32_ps(kAll, sum), divisor));
    }
    return _mm512_packus_epi16(_mm512_packs_epi32(sums[0], sums[1]), _mm512_packs_epi32(sums[2], sums[3]));
}

[[gnu::target("avx512bw,avx512vnni")]] void SumWideVectors(std::span<const WeightedRun> runs, int bias, Divisor divisor,
                                                           std::span<std::uint8_t> dest) {
    for (std::size_t next = 0; next < dest.size(); next += kWideVectorBytes) {
        const std::size_t offset = std::min(next, dest.size() - kWideVectorBytes);
        _mm512_storeu_si512(&dest[offset], SumWideVector(runs, offset, bias, divisor));
    }
}

#endif

}  // namespace

void WeightedSum(std::span<const WeightedRun> runs, int bias, std::int64_t divisor, std::span<std::uint8_t> dest) {
#ifdef __x86_64__
    const InstructionSet instructions = UsableInstructionSet();
    if (dest.size() >= kVectorBytes && instructions >= InstructionSet::Avx2 && FitsVectorLoop(runs, bias, divisor)) {
        if (dest.size() >= kWideVectorBytes && instructions >= InstructionSet::Avx512) {
            SumWideVectors(runs, bias, Divisor(divisor), dest);
        } else {
            SumVectors(runs, bias, Divisor(divisor), dest);
        }
        return;
    }
#endif
    SumOneByOne(runs, bias, divisor, dest);
}

}  // namespace qm
