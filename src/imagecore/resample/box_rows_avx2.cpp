// The box filter's row loops for AVX2; this file alone is built for it.
#include "imagecore/resample/box_rows.h"

#ifdef __x86_64__
#include <immintrin.h>

namespace qm {
namespace {

__m256i Load2x128(const std::uint8_t* low, const std::uint8_t* high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

}  // namespace

std::size_t HalvePairs8Avx2(const std::uint8_t* row, std::size_t count, int channels, std::uint8_t* dest) {
    const __m256i ones = _mm256_set1_epi8(1);
    std::size_t i = 0;
    if (channels == 1) {
        // Neighbours are added in pairs by a multiply-add with ones; 32 destination bytes from 64 of the row.
        const auto halves = [&](std::size_t at) {
            const __m256i pairs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + at));
            return _mm256_srli_epi16(_mm256_maddubs_epi16(pairs, ones), 1);
        };
        for (; i + 32 <= count; i += 32) {
            const __m256i packed = _mm256_packus_epi16(halves(2 * i), halves(2 * i + 32));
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
        const __m256i pairs = _mm256_shuffle_epi8(Load2x128(row + 2 * i, row + 2 * i + 12), pairUp);
        const __m256i halves = _mm256_srli_epi16(_mm256_maddubs_epi16(pairs, ones), 1);
        const __m256i bytes = _mm256_packus_epi16(halves, halves);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + i), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + i + 6), _mm256_extracti128_si256(bytes, 1));
    }
    return i;
}

}  // namespace qm

#endif
