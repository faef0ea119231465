// The mirrored sum's vector loop for AVX-512 with VNNI; this file alone is built for it.
#include "imagecore/filter/mirrored_sum_vectors.h"

#ifdef __x86_64__
#include <immintrin.h>

namespace qm {
namespace {

struct Avx512 {
    using Vector = __m512i;
    static constexpr std::size_t kBytes = sizeof(Vector);
    // The zero-masking forms with every lane set: the plain ones trip GCC 12's warning about uninitialised values.
    static constexpr __mmask16 kAll = 0xFFFF;

    static Vector Load(const std::uint8_t* bytes) { return _mm512_loadu_si512(bytes); }
    static void Store(std::uint8_t* bytes, Vector v) { _mm512_storeu_si512(bytes, v); }
    static Vector Zero() { return _mm512_setzero_si512(); }
    static Vector Broadcast(int value) { return _mm512_set1_epi32(value); }
    static Vector UnpackLow8(Vector a, Vector b) { return _mm512_unpacklo_epi8(a, b); }
    static Vector UnpackHigh8(Vector a, Vector b) { return _mm512_unpackhi_epi8(a, b); }
    static Vector UnpackLow16(Vector a, Vector b) { return _mm512_unpacklo_epi16(a, b); }
    static Vector UnpackHigh16(Vector a, Vector b) { return _mm512_unpackhi_epi16(a, b); }

    // Adds the two bytes of each sample pair, then the two pairs' sums times their weights, to `sum`.
    static Vector Weigh(Vector sum, Vector samples, Vector weights) {
        return _mm512_dpwssd_epi32(sum, _mm512_maddubs_epi16(samples, _mm512_set1_epi8(1)), weights);
    }

    // The division by 65536: no weight is negative, so truncating is shifting.
    static Vector Quotient(Vector sum) { return _mm512_maskz_srli_epi32(kAll, sum, 16); }

    static Vector Pack(Vector q0, Vector q1, Vector q2, Vector q3) {
        return _mm512_packus_epi16(_mm512_packs_epi32(q0, q1), _mm512_packs_epi32(q2, q3));
    }
};

}  // namespace

void SumVectorsAvx512(const DistancePair* pairs, std::size_t count, std::uint8_t* dest, std::size_t size) {
    SumVectors<Avx512>(pairs, count, dest, size);
}

}  // namespace qm

#endif
