// The 128 bytes before the rows of a PCX image, and the palette behind them.
#pragma once

#include <QSize>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace qm::pcx {

inline constexpr int kHeaderSize = 128;
inline constexpr int kHeaderColors = 16;

// A byte with both high bits set counts how often the next one is repeated.
inline constexpr std::uint8_t kRunFlags = 0xC0;
inline constexpr int kLongestRun = 0x3F;

struct Header {
    int Version = 5;
    bool IsCompressed = true;
    int BitsPerPlane = 8;
    int Planes = 1;
    QSize Size;
    int DpiX = 0;
    int DpiY = 0;
    int BytesPerLine = 0;       // of one plane
    std::vector<TRGB> Palette;  // the header itself has room for 16 colours

    bool HasTrailingPalette() const { return Planes == 1 && BitsPerPlane > 4; }
};

Header ReadHeader(ByteReader& in);
void WriteHeader(ByteWriter& out, const Header& header);

std::vector<TRGB> ReadPalette(ByteReader& in, int count);
// Pads the palette with black.
void WritePalette(ByteWriter& out, std::vector<TRGB> palette, int count);

}  // namespace qm::pcx
