// The weighted sum's vector loop for AVX-512 with VNNI; this file alone is built for it.
#include "imagecore/filter/weighted_sum_vectors.h"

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

    // Adds each 16-bit pair of samples times its pair of weights to `sum`, in one instruction.
    static Vector MultiplyAdd(Vector sum, Vector samples, Vector weights) {
        return _mm512_dpwssd_epi32(sum, samples, weights);
    }

    // Divides in single precision, truncating.
    static Vector Quotient(Vector sum, VectorDivisor divisor) {
        const __m512 sums = _mm512_maskz_cvtepi32_ps(kAll, sum);
        return _mm512_maskz_cvttps_epi32(kAll, divisor.IsPowerOfTwo
                                                   ? _mm512_mul_ps(sums, _mm512_set1_ps(divisor.Reciprocal))
                                                   : _mm512_div_ps(sums, _mm512_set1_ps(divisor.Value)));
    }

    static Vector Pack(Vector q0, Vector q1, Vector q2, Vector q3) {
        return _mm512_packus_epi16(_mm512_packs_epi32(q0, q1), _mm512_packs_epi32(q2, q3));
    }
};

}  // namespace

void WeightedSumAvx512(const WeightedRun* runs, std::size_t count, int bias, VectorDivisor divisor, std::uint8_t* dest,
                       std::size_t size) {
    SumVectors<Avx512>(runs, count, bias, divisor, dest, size);
}

}  // namespace qm

#endif
