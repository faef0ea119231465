// The PCX and DCX members of the parameter set.
#pragma once

#include <cstdint>
#include <tuple>

namespace qm {

enum class TIEPcxCompression : std::uint8_t { Uncompressed, RLE };

struct PcxParams {
    int PCXVersion = 5;
    TIEPcxCompression PCXCompression = TIEPcxCompression::RLE;
    int DCXImageIndex = 0;

    // What AssignSaveOptions copies.
    static constexpr std::tuple SaveOptions{&PcxParams::PCXVersion, &PcxParams::PCXCompression};
};

}  // namespace qm
