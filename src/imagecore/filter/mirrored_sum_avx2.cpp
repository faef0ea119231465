// The mirrored sum's vector loop for AVX2; this file alone is built for it.
#include "imagecore/filter/mirrored_sum_vectors.h"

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
    static Vector UnpackLow16(Vector a, Vector b) { return _mm256_unpacklo_epi16(a, b); }
    static Vector UnpackHigh16(Vector a, Vector b) { return _mm256_unpackhi_epi16(a, b); }

    // Adds the two bytes of each sample pair, then the two pairs' sums times their weights, to `sum`.
    static Vector Weigh(Vector sum, Vector samples, Vector weights) {
        const Vector pairSums = _mm256_maddubs_epi16(samples, _mm256_set1_epi8(1));
        return _mm256_add_epi32(sum, _mm256_madd_epi16(pairSums, weights));
    }

    // The division by 65536: no weight is negative, so truncating is shifting.
    static Vector Quotient(Vector sum) { return _mm256_srli_epi32(sum, 16); }

    static Vector Pack(Vector q0, Vector q1, Vector q2, Vector q3) {
        return _mm256_packus_epi16(_mm256_packs_epi32(q0, q1), _mm256_packs_epi32(q2, q3));
    }
};

}  // namespace

void SumVectorsAvx2(const DistancePair* pairs, std::size_t count, std::uint8_t* dest, std::size_t size) {
    SumVectors<Avx2>(pairs, count, dest, size);
}

}  // namespace qm

#endif
