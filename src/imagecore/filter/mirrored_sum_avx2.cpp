// The mirrored sum's vector loop for AVX2; this file alone is built for it.
#include "imagecore/filter/mirrored_sum_vectors.h"

#ifdef __x86_64__
#include "imagecore/filter/byte_vectors_avx2.h"

namespace qm {
namespace {

struct Avx2 : Avx2Bytes {
    // Adds the two bytes of each sample pair, then the two pairs' sums times their weights, to `sum`.
    static Vector Weigh(Vector sum, Vector samples, Vector weights) {
        const Vector pairSums = _mm256_maddubs_epi16(samples, _mm256_set1_epi8(1));
        return _mm256_add_epi32(sum, _mm256_madd_epi16(pairSums, weights));
    }

    // The division by 65536: no weight is negative, so truncating is shifting.
    static Vector Quotient(Vector sum) { return _mm256_srli_epi32(sum, 16); }
};

}  // namespace

void SumVectorsAvx2(const DistancePair* pairs, std::size_t count, std::uint8_t* dest, std::size_t size) {
    SumVectors<Avx2>(pairs, count, dest, size);
}

}  // namespace qm

#endif
