// A small metafile, for the tests of the component's metafile loads.
#pragma once

#include "platform/bytes.h"

namespace qm {

// A window of 400 x 100 whose left half is a white rectangle.
inline Bytes HalfFilledWmf() {
    const std::uint16_t words[] = {
        1, 9, 0x300, 24,  0,   0, 7, 0, 0,  // header
        5, 0, 0x20C, 100, 400,              // window extent
        7, 0, 0x41B, 100, 200, 0, 0,        // rectangle
        3, 0, 0,
    };
    return ToBytes({reinterpret_cast<const std::uint8_t*>(words), sizeof words});
}

}  // namespace qm
