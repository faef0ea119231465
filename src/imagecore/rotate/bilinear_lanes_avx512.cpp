// The bilinear rotation's vector loop for AVX-512; this file alone is built for it.
#include "imagecore/rotate/bilinear_lanes.h"

#ifdef __x86_64__

namespace qm {
namespace {

struct Avx512 {
    static constexpr int kCount = Avx512Lanes::kCount;
    using Doubles = __m512d;
    using Ints = __m256i;
    using Runs = __m512i;

    // GCC 12 warns of the undefined vectors that the unmasked forms of some operations start from, so they are all
    // masked here, by a mask that keeps every lane.
    static constexpr __mmask8 kEvery8 = 0xFF;
    static constexpr __mmask16 kEvery16 = 0xFFFF;

    static Doubles Load(const double* from) { return _mm512_loadu_pd(from); }
    static Doubles Splat(double value) { return _mm512_set1_pd(value); }
    static Doubles Add(Doubles a, Doubles b) { return _mm512_add_pd(a, b); }
    static Doubles Subtract(Doubles a, Doubles b) { return _mm512_sub_pd(a, b); }
    static Doubles Multiply(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
    static Ints Truncate(Doubles a) { return _mm512_maskz_cvttpd_epi32(kEvery8, a); }
    static Doubles ToDoubles(Ints a) { return _mm512_maskz_cvtepi32_pd(kEvery8, a); }
    static Ints SplatInts(int value) { return _mm256_set1_epi32(value); }
    static Ints SubtractInts(Ints a, Ints b) { return _mm256_sub_epi32(a, b); }
    static Ints MultiplyInts(Ints a, Ints b) { return _mm256_mullo_epi32(a, b); }
    static bool AllWithin(Ints a, Ints last) {
        return (_mm256_cmpgt_epi32_mask(_mm256_setzero_si256(), a) | _mm256_cmpgt_epi32_mask(a, last)) == 0;
    }

    static void StoreOffsets(Ints top, Ints column, std::int32_t stride, std::int64_t* to) {
        const __m512i rows =
            _mm512_maskz_mul_epi32(kEvery8, _mm512_maskz_cvtepi32_epi64(kEvery8, top), _mm512_set1_epi64(stride));
        _mm512_storeu_si512(to, _mm512_add_epi64(rows, _mm512_maskz_cvtepi32_epi64(kEvery8, column)));
    }

    static Runs LoadRuns(const std::uint8_t* first, const std::int64_t* offsets) {
        return _mm512_maskz_inserti64x4(kEvery8, _mm512_castsi256_si512(Four(first, offsets)), Four(first, offsets + 4),
                                        1);
    }

    static NearAndFar<Avx512> Channel(Runs runs, __m128i lane) {
        const __m512i bytes = _mm512_shuffle_epi8(runs, _mm512_maskz_broadcast_i32x4(kEvery16, lane));
        const __m512i ordered = _mm512_maskz_permutexvar_epi32(
            kEvery16, _mm512_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15), bytes);
        return {ToDoubles(_mm512_maskz_extracti64x4_epi64(kEvery8, ordered, 0)),
                ToDoubles(_mm512_maskz_extracti64x4_epi64(kEvery8, ordered, 1))};
    }

    // Eight pixels: in each 128 bits four, as the AVX2 lanes make them, then put together.
    template <std::size_t Channels>
    static void StorePixels(const Ints (&values)[Channels], std::uint8_t* to) {
        if constexpr (Channels == 1) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm256_maskz_cvtepi32_epi8(kEvery8, values[0]));
        } else {
            static_assert(Channels == 3);
            const __m256i words = _mm256_packs_epi32(values[0], values[1]);
            const __m256i bytes = _mm256_packus_epi16(words, _mm256_packs_epi32(values[2], values[2]));
            const __m256i quads = _mm256_shuffle_epi8(
                bytes, _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, 0, 0, 0, 0)));
            const __m256i pixels = _mm256_permutevar8x32_epi32(quads, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(pixels));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), _mm256_extracti128_si256(pixels, 1));
        }
    }

private:
    // The eight bytes at each of four offsets, in four 64-bit lanes.
    static __m256i Four(const std::uint8_t* first, const std::int64_t* offsets) {
        return _mm256_setr_m128i(LoadRunPair<Avx512>(first, offsets), LoadRunPair<Avx512>(first, offsets + 2));
    }
};

}  // namespace

int Avx512Lanes::Sample(const LanePicture& picture, const LaneRow& row, int first, int end) {
    return SampleLanesOfAnyPixel<Avx512>(picture, row, first, end);
}

}  // namespace qm

#endif
