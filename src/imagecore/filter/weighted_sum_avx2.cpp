// The weighted sum's vector loop for AVX2; this file alone is built for it.
#include "imagecore/filter/weighted_sum_vectors.h"

#ifdef __x86_64__
#include "imagecore/filter/byte_vectors_avx2.h"

namespace qm {
namespace {

struct Avx2 : Avx2Bytes {
    // Adds each 16-bit pair of samples times its pair of weights to `sum`.
    static Vector MultiplyAdd(Vector sum, Vector samples, Vector weights) {
        return _mm256_add_epi32(sum, _mm256_madd_epi16(samples, weights));
    }

    // Divides in single precision, truncating.
    static Vector Quotient(Vector sum, VectorDivisor divisor) {
        const __m256 sums = _mm256_cvtepi32_ps(sum);
        return _mm256_cvttps_epi32(divisor.IsPowerOfTwo ? _mm256_mul_ps(sums, _mm256_set1_ps(divisor.Reciprocal))
                                                        : _mm256_div_ps(sums, _mm256_set1_ps(divisor.Value)));
    }
};

}  // namespace

void WeightedSumAvx2(const WeightedRun* runs, std::size_t count, int bias, VectorDivisor divisor, std::uint8_t* dest,
                     std::size_t size) {
    SumVectors<Avx2>(runs, count, bias, divisor, dest, size);
}

}  // namespace qm

#endif
