// The weighted sum's vector loop for AVX-512 with VNNI; this file alone is built for it.
#include "imagecore/filter/weighted_sum_vectors.h"

#ifdef __x86_64__
#include "imagecore/filter/byte_vectors_avx512.h"

namespace qm {
namespace {

struct Avx512 : Avx512Bytes {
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
};

}  // namespace

void WeightedSumAvx512(const WeightedRun* runs, std::size_t count, int bias, VectorDivisor divisor, std::uint8_t* dest,
                       std::size_t size) {
    SumVectors<Avx512>(runs, count, bias, divisor, dest, size);
}

}  // namespace qm

#endif
