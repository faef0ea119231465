// The BITMAPINFOHEADER at the start of a packed DIB, and the tables behind it.
#pragma once

#include <QSize>
#include <array>
#include <cstdint>
#include <vector>

#include "imagecore/encoding/bits.h"
#include "platform/bytes.h"
#include "platform/graphics/color.h"

namespace qm::dib {

inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kFileHeaderSize = 14;

// Any higher value is the FourCC of a video frame.
enum Compression : std::uint32_t { kUncompressed, kRle8, kRle4, kBitFields };

struct Header {
    QSize Size;
    bool BottomUp = true;  // the stored height is positive
    int BitCount = 0;
    std::uint32_t Compression = kUncompressed;
    std::array<std::uint32_t, 3> Masks{0x7C00, 0x03E0, 0x001F};  // red, green and blue of a 16-bit pixel
    std::vector<TRGB> Colors;
    std::size_t PixelOffset = 0;  // just behind the header and its tables

    std::int64_t RowLength() const { return IERowLength(Size.width(), BitCount); }
};

// Throws EReadError when the header is cut short or describes no picture.
Header ReadHeader(ByteView dib);

}  // namespace qm::dib
