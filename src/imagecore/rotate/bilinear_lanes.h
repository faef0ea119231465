// The vector operations of the bilinear rotation, as many pixels at a time as a register of each instruction set
// holds doubles: four with AVX2, eight with AVX-512. Both give one kernel the same operations in doubles, in the same
// order, so that every width makes the same bytes as the loop of one pixel at a time.
//
// The functions are not forced inline, as GCC refuses to force a function of one target into code of another: the
// kernel that uses them has no target of its own and is flattened into a function of the lanes' target.
#pragma once

#ifdef __x86_64__

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace qm {

struct Avx2Lanes {
    static constexpr int kCount = 4;
    using Doubles = __m256d;
    using Ints = __m128i;  // one 32-bit integer a lane
    using Runs = __m256i;  // eight bytes a lane

    // Channel `c` of the left and of the right pixel of every lane, as doubles.
    struct NearAndFar {
        Doubles Near;
        Doubles Far;
    };

    [[gnu::target("avx2")]] static Doubles Load(const double* from) { return _mm256_loadu_pd(from); }
    [[gnu::target("avx2")]] static Doubles Splat(double value) { return _mm256_set1_pd(value); }
    [[gnu::target("avx2")]] static Doubles Add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
    [[gnu::target("avx2")]] static Doubles Subtract(Doubles a, Doubles b) { return _mm256_sub_pd(a, b); }
    [[gnu::target("avx2")]] static Doubles Multiply(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
    [[gnu::target("avx2")]] static Ints Truncate(Doubles a) { return _mm256_cvttpd_epi32(a); }
    [[gnu::target("avx2")]] static Doubles ToDoubles(Ints a) { return _mm256_cvtepi32_pd(a); }
    [[gnu::target("avx2")]] static Ints SplatInts(int value) { return _mm_set1_epi32(value); }
    [[gnu::target("avx2")]] static Ints SubtractInts(Ints a, Ints b) { return _mm_sub_epi32(a, b); }
    [[gnu::target("avx2")]] static Ints MultiplyInts(Ints a, Ints b) { return _mm_mullo_epi32(a, b); }

    // Whether every lane of `a` lies in 0 .. last.
    [[gnu::target("avx2")]] static bool AllWithin(Ints a, Ints last) {
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), a), _mm_cmpgt_epi32(a, last));
        return _mm_testz_si128(outside, outside) != 0;
    }
    [[gnu::target("avx2")]] static void Store(Ints a, int* to) { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a); }

    // Where the left pixel of each lane lies from the first row: `top` rows of `stride` bytes and `column` bytes on.
    [[gnu::target("avx2")]] static void StoreOffsets(Ints top, Ints column, std::int32_t stride, std::int64_t* to) {
        const __m256i rows = _mm256_mul_epi32(_mm256_cvtepi32_epi64(top), _mm256_set1_epi64x(stride));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_add_epi64(rows, _mm256_cvtepi32_epi64(column)));
    }

    // The eight bytes at `offsets[i]` from `first`, in each lane i. The loads go straight into the vector: a vector
    // load of bytes just stored one by one stalls, and so do the processor's gathers.
    [[gnu::target("avx2")]] static Runs LoadRuns(const std::uint8_t* first, const std::int64_t* offsets) {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(Pair(first, offsets)), Pair(first, offsets + 2), 1);
    }

    // With in each 128 bits of `runs` two lanes, the four 32-bit integers that shuffling by `lane` makes there are
    // those lanes' left, right, then their right pixel's channel.
    [[gnu::target("avx2")]] static NearAndFar Channel(Runs runs, __m128i lane) {
        const __m256i bytes = _mm256_shuffle_epi8(runs, _mm256_broadcastsi128_si256(lane));
        const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
        return {_mm256_cvtepi32_pd(_mm256_castsi256_si128(ordered)),
                _mm256_cvtepi32_pd(_mm256_extracti128_si256(ordered, 1))};
    }

    // Four pixels of `Channels` bytes from their channels' values, each 0 .. 255.
    template <std::size_t Channels>
    [[gnu::target("avx2")]] static void StorePixels(const Ints (&values)[Channels], std::uint8_t* to) {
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

private:
    [[gnu::target("avx2")]] static __m128i Pair(const std::uint8_t* first, const std::int64_t* offsets) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + offsets[0])),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + offsets[1])));
    }
};

#define QM_AVX512 "avx2,avx512f,avx512bw,avx512vl"

struct Avx512Lanes {
    static constexpr int kCount = 8;
    using Doubles = __m512d;
    using Ints = __m256i;
    using Runs = __m512i;

    struct NearAndFar {
        Doubles Near;
        Doubles Far;
    };

    // GCC 12 warns of the undefined vectors that the unmasked forms of some operations start from, so they are all
    // masked here, by a mask that keeps every lane.
    static constexpr __mmask8 kEvery8 = 0xFF;
    static constexpr __mmask16 kEvery16 = 0xFFFF;

    [[gnu::target(QM_AVX512)]] static Doubles Load(const double* from) { return _mm512_loadu_pd(from); }
    [[gnu::target(QM_AVX512)]] static Doubles Splat(double value) { return _mm512_set1_pd(value); }
    [[gnu::target(QM_AVX512)]] static Doubles Add(Doubles a, Doubles b) { return _mm512_add_pd(a, b); }
    [[gnu::target(QM_AVX512)]] static Doubles Subtract(Doubles a, Doubles b) { return _mm512_sub_pd(a, b); }
    [[gnu::target(QM_AVX512)]] static Doubles Multiply(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
    [[gnu::target(QM_AVX512)]] static Ints Truncate(Doubles a) { return _mm512_maskz_cvttpd_epi32(kEvery8, a); }
    [[gnu::target(QM_AVX512)]] static Doubles ToDoubles(Ints a) { return _mm512_maskz_cvtepi32_pd(kEvery8, a); }
    [[gnu::target(QM_AVX512)]] static Ints SplatInts(int value) { return _mm256_set1_epi32(value); }
    [[gnu::target(QM_AVX512)]] static Ints SubtractInts(Ints a, Ints b) { return _mm256_sub_epi32(a, b); }
    [[gnu::target(QM_AVX512)]] static Ints MultiplyInts(Ints a, Ints b) { return _mm256_mullo_epi32(a, b); }
    [[gnu::target(QM_AVX512)]] static bool AllWithin(Ints a, Ints last) {
        return (_mm256_cmpgt_epi32_mask(_mm256_setzero_si256(), a) | _mm256_cmpgt_epi32_mask(a, last)) == 0;
    }
    [[gnu::target(QM_AVX512)]] static void Store(Ints a, int* to) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), a);
    }

    [[gnu::target(QM_AVX512)]] static void StoreOffsets(Ints top, Ints column, std::int32_t stride, std::int64_t* to) {
        const __m512i rows =
            _mm512_maskz_mul_epi32(kEvery8, _mm512_maskz_cvtepi32_epi64(kEvery8, top), _mm512_set1_epi64(stride));
        _mm512_storeu_si512(to, _mm512_add_epi64(rows, _mm512_maskz_cvtepi32_epi64(kEvery8, column)));
    }

    [[gnu::target(QM_AVX512)]] static Runs LoadRuns(const std::uint8_t* first, const std::int64_t* offsets) {
        return _mm512_maskz_inserti64x4(kEvery8, _mm512_castsi256_si512(Avx2Lanes::LoadRuns(first, offsets)),
                                        Avx2Lanes::LoadRuns(first, offsets + 4), 1);
    }

    [[gnu::target(QM_AVX512)]] static NearAndFar Channel(Runs runs, __m128i lane) {
        const __m512i bytes = _mm512_shuffle_epi8(runs, _mm512_maskz_broadcast_i32x4(kEvery16, lane));
        const __m512i ordered = _mm512_maskz_permutexvar_epi32(
            kEvery16, _mm512_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15), bytes);
        return {ToDoubles(_mm512_maskz_extracti64x4_epi64(kEvery8, ordered, 0)),
                ToDoubles(_mm512_maskz_extracti64x4_epi64(kEvery8, ordered, 1))};
    }

    // Eight pixels: in each 128 bits four, as the AVX2 lanes make them, then put together.
    template <std::size_t Channels>
    [[gnu::target(QM_AVX512)]] static void StorePixels(const Ints (&values)[Channels], std::uint8_t* to) {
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
};

#undef QM_AVX512

}  // namespace qm

#endif
