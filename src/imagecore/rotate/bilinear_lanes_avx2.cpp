// The bilinear rotation's vector loop for AVX2; this file alone is built for it.
#include "imagecore/rotate/bilinear_lanes.h"

#ifdef __x86_64__

#include <cstring>

namespace qm {
namespace {

struct Avx2 {
    static constexpr int kCount = Avx2Lanes::kCount;
    using Doubles = __m256d;
    using Ints = __m128i;  // one 32-bit integer a lane
    using Runs = __m256i;  // eight bytes a lane

    static Doubles Load(const double* from) { return _mm256_loadu_pd(from); }
    static Doubles Splat(double value) { return _mm256_set1_pd(value); }
    static Doubles Add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
    static Doubles Subtract(Doubles a, Doubles b) { return _mm256_sub_pd(a, b); }
    static Doubles Multiply(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
    static Ints Truncate(Doubles a) { return _mm256_cvttpd_epi32(a); }
    static Doubles ToDoubles(Ints a) { return _mm256_cvtepi32_pd(a); }
    static Ints SplatInts(int value) { return _mm_set1_epi32(value); }
    static Ints SubtractInts(Ints a, Ints b) { return _mm_sub_epi32(a, b); }
    static Ints MultiplyInts(Ints a, Ints b) { return _mm_mullo_epi32(a, b); }

    // Whether every lane of `a` lies in 0 .. last.
    static bool AllWithin(Ints a, Ints last) {
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), a), _mm_cmpgt_epi32(a, last));
        return _mm_testz_si128(outside, outside) != 0;
    }

    // Where the left pixel of each lane lies from the first row: `top` rows of `stride` bytes and `column` bytes on.
    static void StoreOffsets(Ints top, Ints column, std::int32_t stride, std::int64_t* to) {
        const __m256i rows = _mm256_mul_epi32(_mm256_cvtepi32_epi64(top), _mm256_set1_epi64x(stride));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_add_epi64(rows, _mm256_cvtepi32_epi64(column)));
    }

    // The eight bytes at `offsets[i]` from `first`, in each lane i.
    static Runs LoadRuns(const std::uint8_t* first, const std::int64_t* offsets) {
        return _mm256_setr_m128i(LoadRunPair<Avx2>(first, offsets), LoadRunPair<Avx2>(first, offsets + 2));
    }

    // With in each 128 bits of `runs` two lanes, the four 32-bit integers that shuffling by `lane` makes there are
    // those lanes' left, right, then their right pixel's channel.
    static NearAndFar<Avx2> Channel(Runs runs, __m128i lane) {
        const __m256i bytes = _mm256_shuffle_epi8(runs, _mm256_broadcastsi128_si256(lane));
        const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
        return {_mm256_cvtepi32_pd(_mm256_castsi256_si128(ordered)),
                _mm256_cvtepi32_pd(_mm256_extracti128_si256(ordered, 1))};
    }

    // Four pixels of `Channels` bytes from their channels' values, each 0 .. 255.
    template <std::size_t Channels>
    static void StorePixels(const Ints (&values)[Channels], std::uint8_t* to) {
        if constexpr (Channels == 1) {
            const __m128i words = _mm_packs_epi32(values[0], values[0]);
            const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
            std::memcpy(to, &bytes, 4);
        } else {
            static_assert(Channels == 3);
            const __m128i words = _mm_packs_epi32(values[0], values[1]);
            const __m128i bytes = _mm_packus_epi16(words, _mm_packs_epi32(values[2], values[2]));
            const __m128i pixels =
                _mm_shuffle_epi8(bytes, _mm_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, 0, 0, 0, 0));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), pixels);
            const int last = _mm_extract_epi32(pixels, 2);
            std::memcpy(to + 8, &last, 4);
        }
    }
};

}  // namespace

int Avx2Lanes::Sample(const LanePicture& picture, const LaneRow& row, int first, int end) {
    return SampleLanesOfAnyPixel<Avx2>(picture, row, first, end);
}

}  // namespace qm

#endif
