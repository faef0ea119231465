// Portable Network Graphics, through libpng.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

bool IsPngStream(TStream& stream);

// Stops exactly behind the IEND chunk, since other data may follow.
void PngReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress);

// One sample per pixel asks for grey or palette output, anything else for RGB. Throws EInvalidGraphic when libpng
// refuses the picture or an option.
void PngWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
