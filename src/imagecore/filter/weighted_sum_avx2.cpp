// The weighted sum's vector loop for AVX2; this file alone is built for it.
#include "imagecore/filter/weighted_sum_vectors.h"

#ifdef __x86_64__
#include <immintrin.h>

namespace qm {
namespace {

struct Avx2 {
    using Vector = __m256i;
    static constexpr std::size_t kBytes = sizeof(Vector);

    static Vector Load(const std::uint8_t* bytes) { return _mm256_loadu_si256(reinterpret_cast<const Vector*>(bytes)); }
    static void Store(std::uint8_t* bytes, Vector v) { _mm256_storeu_si256(reinterpret_cast<Vector*>(bytes), v); }
    static Vector Zero() { return _mm256_setzero_si256(); }
    static Vector Broadcast(int value) { return _mm256_set1_epi32(value); }
    static Vector UnpackLow8(Vector a, Vector b) { return _mm256_unpacklo_epi8(a, b); }
    static Vector UnpackHigh8(Vector a, Vector b) { return _mm256_unpackhi_epi8(a, b); }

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

    static Vector Pack(Vector q0, Vector q1, Vector q2, Vector q3) {
        return _mm256_packus_epi16(_mm256_packs_epi32(q0, q1), _mm256_packs_epi32(q2, q3));
    }
};

}  // namespace

void WeightedSumAvx2(const WeightedRun* runs, std::size_t count, int bias, VectorDivisor divisor, std::uint8_t* dest,
                     std::size_t size) {
    SumVectors<Avx2>(runs, count, bias, divisor, dest, size);
}

}  // namespace qm

#endif
