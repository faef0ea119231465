// The box filter's row loops for AVX2; this file alone is built for it.
#include "imagecore/resample/box_rows.h"

#ifdef __x86_64__
#include <immintrin.h>

#include "imagecore/resample/pair_sums_avx2.h"

namespace qm {

std::size_t HalvePairs8Avx2(const std::uint8_t* row, std::size_t count, int channels, std::uint8_t* dest) {
    return avx2::StorePairMeans(count, channels, dest, [&]<int Channels>(std::size_t at) {
        return _mm256_srli_epi16(avx2::PairSums<Channels>(row + at), 1);
    });
}

}  // namespace qm

#endif
