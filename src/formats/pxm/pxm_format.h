// Portable bitmaps, greymaps and pixmaps, "P1" to "P6".
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

bool IsPxmStream(TStream& stream);

// Bitmaps give ie1g and all else ie24RGB, but for raw 16-bit samples with NativePixelFormat.
void PxmReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress);

// Writes the raw forms. The parameters choose among them, not the file's name.
void PxmWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
