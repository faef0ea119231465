// The markers of a JPEG 2000 code stream (15444-1 A.2) that our readers look for before the codec starts.
#pragma once

#include <cstdint>

namespace qm::jpeg2000 {

inline constexpr std::uint16_t kStartOfCodeStream = 0xFF4F;
inline constexpr std::uint16_t kImageSize = 0xFF51;
inline constexpr std::uint16_t kCodingStyle = 0xFF52;
inline constexpr std::uint16_t kComponentCodingStyle = 0xFF53;
inline constexpr std::uint16_t kStartOfTile = 0xFF90;
inline constexpr std::uint16_t kStartOfData = 0xFF93;

}  // namespace qm::jpeg2000
