#include "imagecore/filter/mirrored_sum.h"

#include <algorithm>
#include <limits>

#include "imagecore/library/instruction_set.h"
#include "platform/arithmetic.h"

#ifdef __x86_64__
#include <immintrin.h>
#endif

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

// The distances go two at a time, each pair of them one multiplier of 16-bit pairs; a distance past the last one
// pairs with the centre at weight 0, and the centre's other side is zero.
struct DistancePair {
    const std::uint8_t* Before[2];
    const std::uint8_t* After[2];
    int Weights;
};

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

// The loops below come twice, for AVX2 and for AVX-512: GCC inlines no function of one target into another, which
// rules out one template over the vector width. For each distance pair the four runs' bytes are interleaved, so that
// each 32-bit lane holds the two samples of either distance; a multiply-add by ones adds up each distance's samples,
// and one more weighs both sums. The unpacking works on each 128-bit lane alone, and the packing at the end puts the
// bytes back in order.

// Four vectors of 32-bit sums: for each 128-bit lane, those of its bytes 0 to 3, 4 to 7, 8 to 11 and 12 to 15. Kept
// as named values rather than an array, which GCC would keep in memory.
struct Sums {
    __m256i Quarter0, Quarter1, Quarter2, Quarter3;
};

[[gnu::target("avx2"), gnu::always_inline]] inline void AddPair(Sums& sums, __m256i a, __m256i b, __m256i c, __m256i e,
                                                                int weights) {
    const __m256i ones = _mm256_set1_epi8(1);
    const __m256i multiplier = _mm256_set1_epi32(weights);
    const __m256i firstLow = _mm256_unpacklo_epi8(a, b);
    const __m256i firstHigh = _mm256_unpackhi_epi8(a, b);
    const __m256i secondLow = _mm256_unpacklo_epi8(c, e);
    const __m256i secondHigh = _mm256_unpackhi_epi8(c, e);
    sums.Quarter0 = _mm256_add_epi32(
        sums.Quarter0,
        _mm256_madd_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi16(firstLow, secondLow), ones), multiplier));
    sums.Quarter1 = _mm256_add_epi32(
        sums.Quarter1,
        _mm256_madd_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi16(firstLow, secondLow), ones), multiplier));
    sums.Quarter2 = _mm256_add_epi32(
        sums.Quarter2,
        _mm256_madd_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi16(firstHigh, secondHigh), ones), multiplier));
    sums.Quarter3 = _mm256_add_epi32(
        sums.Quarter3,
        _mm256_madd_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi16(firstHigh, secondHigh), ones), multiplier));
}

[[gnu::target("avx2")]] __m256i LoadVector(const std::uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i SumVector(const DistancePair* pairs, std::size_t count,
                                                                     std::size_t offset) {
    const __m256i start = _mm256_set1_epi32(kMirroredUnit / 2);
    Sums sums{start, start, start, start};
    for (std::size_t k = 0; k < count; ++k) {
        const DistancePair& pair = pairs[k];
        const __m256i a = LoadVector(pair.Before[0] + offset);
        // The centre has no second side.
        const __m256i b = k == 0 ? _mm256_setzero_si256() : LoadVector(pair.After[0] + offset);
        AddPair(sums, a, b, LoadVector(pair.Before[1] + offset), LoadVector(pair.After[1] + offset), pair.Weights);
    }
    const __m256i low = _mm256_packs_epi32(_mm256_srli_epi32(sums.Quarter0, 16), _mm256_srli_epi32(sums.Quarter1, 16));
    const __m256i high = _mm256_packs_epi32(_mm256_srli_epi32(sums.Quarter2, 16), _mm256_srli_epi32(sums.Quarter3, 16));
    return _mm256_packus_epi16(low, high);
}

// The last vector overlaps the one before it, so `dest` holds at least one vector.
[[gnu::target("avx2")]] void SumVectors(const DistancePair* pairs, std::size_t count, std::span<std::uint8_t> dest) {
    constexpr std::size_t kBytes = sizeof(__m256i);
    for (std::size_t next = 0; next < dest.size(); next += kBytes) {
        const std::size_t offset = std::min(next, dest.size() - kBytes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&dest[offset]), SumVector(pairs, count, offset));
    }
}

struct WideSums {
    __m512i Quarter0, Quarter1, Quarter2, Quarter3;
};

[[gnu::target("avx512bw,avx512vnni"), gnu::always_inline]] inline void AddPair(WideSums& sums, __m512i a, __m512i b,
                                                                               __m512i c, __m512i e, int weights) {
    const __m512i ones = _mm512_set1_epi8(1);
    const __m512i multiplier = _mm512_set1_epi32(weights);
    const __m512i firstLow = _mm512_unpacklo_epi8(a, b);
    const __m512i firstHigh = _mm512_unpackhi_epi8(a, b);
    const __m512i secondLow = _mm512_unpacklo_epi8(c, e);
    const __m512i secondHigh = _mm512_unpackhi_epi8(c, e);
    sums.Quarter0 = _mm512_dpwssd_epi32(
        sums.Quarter0, _mm512_maddubs_epi16(_mm512_unpacklo_epi16(firstLow, secondLow), ones), multiplier);
    sums.Quarter1 = _mm512_dpwssd_epi32(
        sums.Quarter1, _mm512_maddubs_epi16(_mm512_unpackhi_epi16(firstLow, secondLow), ones), multiplier);
    sums.Quarter2 = _mm512_dpwssd_epi32(
        sums.Quarter2, _mm512_maddubs_epi16(_mm512_unpacklo_epi16(firstHigh, secondHigh), ones), multiplier);
    sums.Quarter3 = _mm512_dpwssd_epi32(
        sums.Quarter3, _mm512_maddubs_epi16(_mm512_unpackhi_epi16(firstHigh, secondHigh), ones), multiplier);
}

[[gnu::target("avx512bw,avx512vnni"), gnu::always_inline]] inline __m512i SumWideVector(const DistancePair* pairs,
                                                                                        std::size_t count,
                                                                                        std::size_t offset,
                                                                                        __mmask64 lanes) {
    const __m512i start = _mm512_set1_epi32(kMirroredUnit / 2);
    WideSums sums{start, start, start, start};
    for (std::size_t k = 0; k < count; ++k) {
        const DistancePair& pair = pairs[k];
        const __m512i a = _mm512_maskz_loadu_epi8(lanes, pair.Before[0] + offset);
        // The centre has no second side.
        const __m512i b = k == 0 ? _mm512_setzero_si512() : _mm512_maskz_loadu_epi8(lanes, pair.After[0] + offset);
        const __m512i c = _mm512_maskz_loadu_epi8(lanes, pair.Before[1] + offset);
        const __m512i e = _mm512_maskz_loadu_epi8(lanes, pair.After[1] + offset);
        AddPair(sums, a, b, c, e, pair.Weights);
    }
    // The zero-masking form with every lane set: the plain one trips GCC 12's warning about uninitialised values.
    constexpr __mmask16 kAll = 0xFFFF;
    const __m512i low = _mm512_packs_epi32(_mm512_maskz_srli_epi32(kAll, sums.Quarter0, 16),
                                           _mm512_maskz_srli_epi32(kAll, sums.Quarter1, 16));
    const __m512i high = _mm512_packs_epi32(_mm512_maskz_srli_epi32(kAll, sums.Quarter2, 16),
                                            _mm512_maskz_srli_epi32(kAll, sums.Quarter3, 16));
    return _mm512_packus_epi16(low, high);
}

[[gnu::target("avx512bw,avx512vnni")]] void SumWideVectors(const DistancePair* pairs, std::size_t count,
                                                           std::span<std::uint8_t> dest) {
    constexpr std::size_t kBytes = sizeof(__m512i);
    for (std::size_t offset = 0; offset < dest.size(); offset += kBytes) {
        const std::size_t left = dest.size() - offset;
        const __mmask64 lanes = left >= kBytes ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
        _mm512_mask_storeu_epi8(&dest[offset], lanes, SumWideVector(pairs, count, offset, lanes));
    }
}

#endif

}  // namespace

void MirroredSum(const MirroredRuns& runs, std::span<std::uint8_t> dest) {
#ifdef __x86_64__
    constexpr std::size_t kMostDistances = 256;
    const InstructionSet instructions = UsableInstructionSet();
    const bool wide = instructions >= InstructionSet::Avx512;
    if ((wide || (instructions >= InstructionSet::Avx2 && dest.size() >= sizeof(__m256i))) &&
        runs.Weights.size() <= kMostDistances && FitsVectorLoop(runs)) {
        DistancePair pairs[kMostDistances / 2];
        const std::size_t count = PairUp(runs, pairs);
        if (wide) {
            SumWideVectors(pairs, count, dest);
        } else {
            SumVectors(pairs, count, dest);
        }
        return;
    }
#endif
    SumOneByOne(runs, dest);
}

}  // namespace qm
