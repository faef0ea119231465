#include "formats/common/packed_indexes.h"

namespace qm {

void UnpackIndexes(ByteView packed, int bitsPerPixel, ByteSpan indexes) {
    const std::size_t bits = bitsPerPixel;
    for (std::size_t x = 0; x < indexes.size(); ++x) {
        indexes[x] = packed[x * bits / 8] >> (8 - bits - x * bits % 8) & ((1 << bits) - 1);
    }
}

void PackNibbles(ByteView indexes, Bytes& out) {
    for (std::size_t x = 0; x < indexes.size(); x += 2) {
        out.push_back(indexes[x] << 4 | (x + 1 < indexes.size() ? indexes[x + 1] : 0));
    }
}

}  // namespace qm
