// Targa files.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

struct TgaReadOptions {
    bool ParamsOnly = false;
    bool IgnoreAlpha = false;
};

// The format has no signature: this tells whether the header is plausible.
bool IsTgaStream(TStream& stream);

// The footer is looked for at the end of the stream. Alpha values that are all 0 mean that there are none.
void TgaReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress);
void TgaReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const TgaReadOptions& options,
                  TIEProgressState& progress);

// One sample per pixel asks for 1 bit, for 16 or 256 colours, or with TGAGrayLevel for greys; anything else for 24
// bits, or 32 with an alpha channel. Only 256 colours, greys and 24 bits are compressed.
void TgaWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
