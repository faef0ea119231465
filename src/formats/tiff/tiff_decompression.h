// Undoes the compression of one strip or tile, for every coding but JPEG.
#pragma once

#include "formats/tiff/tiff_page.h"

namespace qm::tiff {

// The most bytes that one byte of the page's data can stand for. Throws CorruptInput for a coding that is unknown, or
// that does not go with the page's samples.
double MaxExpansionOf(const TTIFFVars& page);

// Fills `rows`, of `rowSize` bytes each, with the samples as an uncompressed page would hold them. What the data does
// not reach is zero. False when the data is corrupt or cut short; fax and PackBits data may end anywhere.
bool DecompressBlock(const TTIFFVars& page, ByteView data, ByteSpan rows, std::size_t rowSize,
                     TiffLzwDecodeHook decodeLzw);

}  // namespace qm::tiff
