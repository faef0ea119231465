// Gamma correction of 8-bit levels.
#pragma once

#include <array>
#include <cstdint>

#include "imagecore/encoding/powers.h"
#include "platform/arithmetic.h"

namespace qm {

// The corrected value of each level; a gamma above 1 brightens.
inline std::array<std::uint8_t, 256> GammaTable(double gamma) {
    std::array<std::uint8_t, 256> table{};
    for (int level = 0; level < 256; ++level) table[level] = ClampByte(Round(255 * IEPower(level / 255.0, 1 / gamma)));
    return table;
}

}  // namespace qm
