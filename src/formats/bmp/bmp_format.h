// Windows and OS/2 bitmap files.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

struct BmpReadOptions {
    bool ParamsOnly = false;
    bool NoFileHeader = false;  // the data begins with the info header; IsResource says the same
    bool IgnoreAlpha = false;   // the fourth byte of 32-bit pixels means nothing, unless a mask calls it alpha
    std::int64_t DataSize = 0;  // the bytes that belong to the bitmap, if they are known
};

// Takes the fourth byte of 32-bit pixels as alpha when BMPAlphaChannel is set, and the alpha that a header's mask names
// always; BMPAlphaChannel is then set, so that a save keeps it.
void BmpReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress);
void BmpReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const BmpReadOptions& options,
                  TIEProgressState& progress);

// Writes 1, 4, 8 or 24 bits, or 32 for a bitmap with an alpha channel. The alpha is stored, under a header that names
// its mask, when it is not opaque or BMPAlphaChannel is set; BMPVersion and BMPAlphaChannel then tell so.
void BmpWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
