// The area-weighted resamplers' row loops for AVX2; this file alone is built for it.
#include "imagecore/resample/area_rows.h"

#ifdef __x86_64__
#include <immintrin.h>

namespace qm {
namespace {

constexpr std::size_t kLanes = 4;

// max(0, v), then min(v, max), are std::clamp(v, 0.0, max) lane by lane, -0 included: each keeps its second operand
// unless the first is strictly beyond it.
__m256d Limited(__m256d value, __m256d max) {
    return _mm256_min_pd(_mm256_max_pd(_mm256_setzero_pd(), value), max);
}

__m256d Areas(const AreaRowWeights& area, std::size_t i) {
    return _mm256_mul_pd(_mm256_loadu_pd(area.Lengths + i), _mm256_set1_pd(area.RowLength));
}

void AddTo(double* sums, __m256d values) {
    _mm256_storeu_pd(sums, _mm256_add_pd(_mm256_loadu_pd(sums), values));
}

// Four means as 32-bit integers, rounded half to even and limited as the plain loop does.
__m128i Means(const double* sums, __m256d pixelArea, __m256d max) {
    const __m256d noFraction = _mm256_set1_pd(4503599627370496.0);
    const __m256d mean = _mm256_max_pd(_mm256_setzero_pd(), _mm256_div_pd(_mm256_loadu_pd(sums), pixelArea));
    const __m256d rounded = _mm256_sub_pd(_mm256_add_pd(mean, noFraction), noFraction);
    return _mm256_cvttpd_epi32(_mm256_min_pd(rounded, max));
}

}  // namespace

std::size_t AddCubicRowsAvx2(const double* const* rows, const double* weights, double max, const AreaRowWeights& area,
                             double* sums) {
    const __m256d w0 = _mm256_set1_pd(weights[0]), w1 = _mm256_set1_pd(weights[1]);
    const __m256d w2 = _mm256_set1_pd(weights[2]), w3 = _mm256_set1_pd(weights[3]);
    const __m256d limit = _mm256_set1_pd(max);
    std::size_t i = 0;
    for (; i + kLanes <= area.Count; i += kLanes) {
        __m256d sum = _mm256_mul_pd(_mm256_loadu_pd(rows[0] + i), w0);
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_loadu_pd(rows[1] + i), w1));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_loadu_pd(rows[2] + i), w2));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_loadu_pd(rows[3] + i), w3));
        AddTo(sums + i, _mm256_mul_pd(Limited(sum, limit), Areas(area, i)));
    }
    return i;
}

std::size_t AddLinearRowsAvx2(const double* const* rows, const double* weights, const AreaRowWeights& area,
                              double* sums) {
    const __m256d w1 = _mm256_set1_pd(weights[1]), w2 = _mm256_set1_pd(weights[2]);
    std::size_t i = 0;
    for (; i + kLanes <= area.Count; i += kLanes) {
        const __m256d mix = _mm256_add_pd(_mm256_mul_pd(w1, _mm256_loadu_pd(rows[1] + i)),
                                          _mm256_mul_pd(w2, _mm256_loadu_pd(rows[2] + i)));
        AddTo(sums + i, _mm256_mul_pd(mix, Areas(area, i)));
    }
    return i;
}

std::size_t AddRowAvx2(const double* values, const AreaRowWeights& area, double* sums) {
    std::size_t i = 0;
    for (; i + kLanes <= area.Count; i += kLanes) {
        AddTo(sums + i, _mm256_mul_pd(_mm256_loadu_pd(values + i), Areas(area, i)));
    }
    return i;
}

// Each segment's three channels in the first three lanes; the fourth is the next pixel's first channel, in which the
// same operations give a value that the next store overwrites.
std::size_t InterpolateCubic3Avx2(const double* row, const AreaColumns& columns, double max, bool rounds, double* out) {
    const __m256d limit = _mm256_set1_pd(max);
    const __m256d noFraction = _mm256_set1_pd(4503599627370496.0);
    for (std::size_t k = columns.First; k < columns.End; ++k) {
        const double* w = columns.Weights + 4 * k;
        const double* at = row + std::size_t{3} * columns.Columns[k];
        __m256d sum = _mm256_mul_pd(_mm256_loadu_pd(at), _mm256_set1_pd(w[0]));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_loadu_pd(at + 3), _mm256_set1_pd(w[1])));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_loadu_pd(at + 6), _mm256_set1_pd(w[2])));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_loadu_pd(at + 9), _mm256_set1_pd(w[3])));
        __m256d value = Limited(sum, limit);
        if (rounds) value = _mm256_sub_pd(_mm256_add_pd(value, noFraction), noFraction);
        _mm256_storeu_pd(out + columns.Outputs[k], value);
    }
    return columns.End;
}

std::size_t InterpolateLinear3Avx2(const double* row, const AreaColumns& columns, double* out) {
    for (std::size_t k = columns.First; k < columns.End; ++k) {
        const double* w = columns.Weights + 4 * k;
        const double* at = row + std::size_t{3} * columns.Columns[k];
        const __m256d mix = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(w[1]), _mm256_loadu_pd(at)),
                                          _mm256_mul_pd(_mm256_set1_pd(w[2]), _mm256_loadu_pd(at + 3)));
        _mm256_storeu_pd(out + columns.Outputs[k], mix);
    }
    return columns.End;
}

std::size_t StoreMeans8Avx2(const double* sums, std::size_t count, double pixelArea, std::uint8_t* dest) {
    const __m256d area = _mm256_set1_pd(pixelArea);
    const __m256d max = _mm256_set1_pd(255);
    std::size_t i = 0;
    for (; i + 4 * kLanes <= count; i += 4 * kLanes) {
        const __m128i low = _mm_packus_epi32(Means(sums + i, area, max), Means(sums + i + 4, area, max));
        const __m128i high = _mm_packus_epi32(Means(sums + i + 8, area, max), Means(sums + i + 12, area, max));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_packus_epi16(low, high));
    }
    return i;
}

// Sums of 2 x 2 bytes in 16-bit lanes, divided by 4 and rounded half to even.
__m256i QuarterOfSums(__m256i sums) {
    const __m256i lowestBit = _mm256_and_si256(_mm256_srli_epi16(sums, 2), _mm256_set1_epi16(1));
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(sums, _mm256_set1_epi16(1)), lowestBit), 2);
}

__m256i Load2x128(const std::uint8_t* low, const std::uint8_t* high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

std::size_t HalveRows8Avx2(const std::uint8_t* top, const std::uint8_t* bottom, std::size_t count, int channels,
                           std::uint8_t* dest) {
    const __m256i ones = _mm256_set1_epi8(1);
    std::size_t i = 0;
    if (channels == 1) {
        // Neighbours are added in pairs by a multiply-add with ones; 32 destination bytes from 64 of each row.
        const auto pairs = [&](std::size_t at) {
            const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + at));
            const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + at));
            return QuarterOfSums(
                _mm256_add_epi16(_mm256_maddubs_epi16(upper, ones), _mm256_maddubs_epi16(lower, ones)));
        };
        for (; i + 32 <= count; i += 32) {
            const __m256i packed = _mm256_packus_epi16(pairs(2 * i), pairs(2 * i + 32));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), _mm256_permute4x64_epi64(packed, 0xd8));
        }
        return i;
    }
    if (channels != 3) return 0;
    // Each 128-bit lane takes four pixels (12 bytes of 16 read) and puts each channel's two side by side, so that a
    // multiply-add with ones adds them: six sums, two destination pixels. A lane's 8-byte store holds two bytes past
    // them, which the next store puts right; the loop stops where a read or a store would pass the rows.
    const __m256i pairUp = _mm256_setr_epi8(0, 3, 1, 4, 2, 5, 6, 9, 7, 10, 8, 11, -1, -1, -1, -1, 0, 3, 1, 4, 2, 5, 6,
                                            9, 7, 10, 8, 11, -1, -1, -1, -1);
    for (; i + 16 <= count && 2 * i + 12 + 16 <= 2 * count; i += 12) {
        const std::size_t at = 2 * i;
        const __m256i upper = _mm256_shuffle_epi8(Load2x128(top + at, top + at + 12), pairUp);
        const __m256i lower = _mm256_shuffle_epi8(Load2x128(bottom + at, bottom + at + 12), pairUp);
        const __m256i means =
            QuarterOfSums(_mm256_add_epi16(_mm256_maddubs_epi16(upper, ones), _mm256_maddubs_epi16(lower, ones)));
        const __m256i bytes = _mm256_packus_epi16(means, means);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + i), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + i + 6), _mm256_extracti128_si256(bytes, 1));
    }
    return i;
}

std::size_t StoreMeans16Avx2(const double* sums, std::size_t count, double pixelArea, std::uint16_t* dest) {
    const __m256d area = _mm256_set1_pd(pixelArea);
    const __m256d max = _mm256_set1_pd(65535);
    std::size_t i = 0;
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
        const __m128i words = _mm_packus_epi32(Means(sums + i, area, max), Means(sums + i + 4, area, max));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), words);
    }
    return i;
}

}  // namespace qm

#endif
