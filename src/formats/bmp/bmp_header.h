// The file header, info header, masks and palette that precede the rows of a bitmap file.
#pragma once

#include <QSize>
#include <array>
#include <vector>

#include "metadata/params/bmp_params.h"
#include "platform/graphics/color.h"
#include "platform/io/byte_reader.h"

namespace qm::bmp {

enum class Compression : std::uint32_t { None, Rle8, Rle4, BitFields };

struct ChannelMasks {
    std::uint32_t Red = 0;
    std::uint32_t Green = 0;
    std::uint32_t Blue = 0;
    std::uint32_t Alpha = 0;
    bool IsAlphaNamed = false;  // by a header that has room for that mask, not guessed from the bits left over
};

struct Header {
    TIEBmpVersion Version = TIEBmpVersion::Windows3;
    std::uint32_t FileSize = 0;
    QSize Size;
    bool IsTopDown = false;
    int BitCount = 0;
    Compression Coding = Compression::None;
    std::uint32_t ImageSize = 0;
    std::int32_t PixelsPerMeterX = 0;
    std::int32_t PixelsPerMeterY = 0;
    ChannelMasks Masks;  // for 16 and 32 bits
    std::vector<TRGB> Palette;
};

// Leaves the reader at the first row, or at its end when the rows are missing.
Header ReadHeader(ByteReader& in, bool withFileHeader);

// Everything up to the first row. The file size and the rows' offset follow from the other fields.
Bytes WriteHeader(const Header& header);

}  // namespace qm::bmp
