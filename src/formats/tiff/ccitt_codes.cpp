#include "formats/tiff/ccitt_codes.h"

#include <bit>

namespace qm::ccitt {

int CcittFindChangingElement(ByteView row, int start, int width, bool white) {
    if (start >= width) return width;
    const std::uint64_t unwanted = white ? 0 : ~std::uint64_t{0};
    std::size_t index = start / 8;
    std::uint8_t wanted = (row[index] ^ unwanted) & 0xFF >> start % 8;
    while (wanted == 0) {
        ++index;
        while (index + 8 <= row.size() && Load<std::uint64_t>(&row[index]) == unwanted) index += 8;
        if (index == row.size()) return width;
        wanted = row[index] ^ unwanted;
    }
    return static_cast<int>(std::min<std::size_t>(index * 8 + std::countl_zero(wanted), width));
}

int FindReferenceChange(ByteView reference, int a0, int width, bool white) {
    const int sameColor = a0 < 0 ? 0 : CcittFindChangingElement(reference, a0, width, white);
    return CcittFindChangingElement(reference, sameColor, width, !white);
}

}  // namespace qm::ccitt
