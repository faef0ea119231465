#include "metadata/jpeg/start_of_scan.h"

namespace qm {

// Goes from segment to segment, since a quantization table may well hold the marker's two bytes.
std::size_t FindStartOfScan(ByteView jpeg) {
    constexpr std::uint8_t kPrefix = 0xFF;
    constexpr std::uint8_t kStartOfImage = 0xD8;
    constexpr std::uint8_t kStartOfScan = 0xDA;
    for (std::size_t offset = 0; offset + 4 <= jpeg.size();) {
        const std::uint8_t code = jpeg[offset + 1];
        if (jpeg[offset] != kPrefix || code == kPrefix || code == kStartOfImage) {
            ++offset;
        } else if (code == kStartOfScan) {
            return offset;
        } else {
            offset += 2 + Load<std::uint16_t>(&jpeg[offset + 2], ByteOrder::Big);
        }
    }
    return 0;
}

}  // namespace qm
