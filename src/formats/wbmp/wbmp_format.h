// Wireless bitmaps of type 0. Nothing in their content tells them from other files.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

void WbmpReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                   TIEProgressState& progress);

// A picture with a side of more than 255 pixels is scaled down to that. The parameters play no part.
void WbmpWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
