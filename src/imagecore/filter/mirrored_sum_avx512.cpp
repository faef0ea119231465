// The mirrored sum's vector loop for AVX-512 with VNNI; this file alone is built for it.
#include "imagecore/filter/mirrored_sum_vectors.h"

#ifdef __x86_64__
#include "imagecore/filter/byte_vectors_avx512.h"

namespace qm {
namespace {

struct Avx512 : Avx512Bytes {
    // Adds the two bytes of each sample pair, then the two pairs' sums times their weights, to `sum`.
    static Vector Weigh(Vector sum, Vector samples, Vector weights) {
        return _mm512_dpwssd_epi32(sum, _mm512_maddubs_epi16(samples, _mm512_set1_epi8(1)), weights);
    }

    // The division by 65536: no weight is negative, so truncating is shifting.
    static Vector Quotient(Vector sum) { return _mm512_maskz_srli_epi32(kAll, sum, 16); }
};

}  // namespace

void SumVectorsAvx512(const DistancePair* pairs, std::size_t count, std::uint8_t* dest, std::size_t size) {
    SumVectors<Avx512>(pairs, count, dest, size);
}

}  // namespace qm

#endif
