// Sums of neighbouring pixels of 8-bit rows, two at a time, for the row loops built for AVX2 alone.
#pragma once

#ifdef __x86_64__
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace qm::avx2 {

inline __m256i Load2x128(const std::uint8_t* low, const std::uint8_t* high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// Neighbours are added in pairs by a multiply-add with ones, each channel with its own. One channel: the 32 pairs of
// 64 bytes from `at`. Three: each 128-bit lane takes four pixels (12 bytes of 16 read) and puts each channel's two side
// by side, six sums a lane.
template <int Channels>
__m256i PairSums(const std::uint8_t* at) {
    const __m256i ones = _mm256_set1_epi8(1);
    if constexpr (Channels == 1) {
        return _mm256_maddubs_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), ones);
    } else {
        const __m256i pairUp = _mm256_setr_epi8(0, 3, 1, 4, 2, 5, 6, 9, 7, 10, 8, 11, -1, -1, -1, -1, 0, 3, 1, 4, 2, 5,
                                                6, 9, 7, 10, 8, 11, -1, -1, -1, -1);
        return _mm256_maddubs_epi16(_mm256_shuffle_epi8(Load2x128(at, at + 12), pairUp), ones);
    }
}

// Stores `means(at)`, the 16-bit means of the pairs from source byte `at`, as the bytes of `count` destination
// samples, as far as whole vectors go; gives how far that is. With three channels a lane's 8-byte store holds two bytes
// past its six, which the next store puts right; the loop stops where a read or a store would pass the rows.
template <typename Means>
std::size_t StorePairMeans(std::size_t count, int channels, std::uint8_t* dest, Means means) {
    std::size_t i = 0;
    if (channels == 1) {
        for (; i + 32 <= count; i += 32) {
            const __m256i packed =
                _mm256_packus_epi16(means.template operator()<1>(2 * i), means.template operator()<1>(2 * i + 32));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), _mm256_permute4x64_epi64(packed, 0xd8));
        }
    } else if (channels == 3) {
        for (; i + 16 <= count && 2 * i + 12 + 16 <= 2 * count; i += 12) {
            const __m256i values = means.template operator()<3>(2 * i);
            const __m256i bytes = _mm256_packus_epi16(values, values);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + i), _mm256_castsi256_si128(bytes));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + i + 6), _mm256_extracti128_si256(bytes, 1));
        }
    }
    return i;
}

}  // namespace qm::avx2

#endif
