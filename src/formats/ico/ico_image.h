// One image of an icon or cursor: an info header of twice its height, a palette, the colour rows, and the rows of the
// AND mask, whose set bits are transparent. Rows are bottom-up and padded to four bytes.
#pragma once

#include <QSize>
#include <vector>

#include "formats/common/format_routines.h"
#include "platform/io/byte_reader.h"

namespace qm::ico {

struct InfoHeader {
    QSize Size;  // of the picture: half the stored height
    int BitCount = 0;
    std::int32_t PixelsPerMeterX = 0;
    std::int32_t PixelsPerMeterY = 0;
    std::uint32_t ColorsUsed = 0;
};

// Leaves the reader at the palette.
InfoHeader ReadInfoHeader(ByteReader& in);

// What the directory and the info header together say of an image, and how it is to be loaded.
struct ImageLayout {
    QSize Size;
    int BitCount = 0;
    std::vector<TRGB> Palette;
    TRGB Background;  // for the transparent pixels of palette images
    bool KeepIndexes = false;
    bool WithAlpha = true;
};

bool IsKnownBitCount(int bitCount);

// Reads colour rows and mask.
void DecodeImage(ByteReader& in, const ImageLayout& layout, TIEBitmap& bitmap);

// The whole image, in one of the known bit counts. A palette that had to be made becomes the parameters' colour map.
Bytes EncodeImage(const TIEBitmap& bitmap, int bitCount, TIOParamsVals& params);

}  // namespace qm::ico
