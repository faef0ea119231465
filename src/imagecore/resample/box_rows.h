// The box filter's reductions of a row whose destination pixels each take two neighbouring source pixels of equal
// weight, so that the weighted sum is their sum halved, truncated. An AVX2 form gives the very same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm {

// dest[i] = (row[j] + row[j + channels]) / 2, truncated, where j = 2 (i - i mod channels) + i mod channels: `count`
// bytes of a destination row of one or three channels.
void HalvePairs8(const std::uint8_t* row, std::size_t count, int channels, std::uint8_t* dest);

// Built for AVX2 alone; returns how many bytes it did.
std::size_t HalvePairs8Avx2(const std::uint8_t* row, std::size_t count, int channels, std::uint8_t* dest);

}  // namespace qm
