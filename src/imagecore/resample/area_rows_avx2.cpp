// The area-weighted resamplers' row loops for AVX2; this file alone is built for it.
#include "imagecore/resample/area_rows.h"

#ifdef __x86_64__
#include <immintrin.h>

#include "imagecore/resample/pair_sums_avx2.h"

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

std::size_t HalveRows8Avx2(const std::uint8_t* top, const std::uint8_t* bottom, std::size_t count, int channels,
                           std::uint8_t* dest) {
    return avx2::StorePairMeans(count, channels, dest, [&]<int Channels>(std::size_t at) {
        return QuarterOfSums(
            _mm256_add_epi16(avx2::PairSums<Channels>(top + at), avx2::PairSums<Channels>(bottom + at)));
    });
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
