// Wireless bitmaps of type 0.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

// Type 0 with both sides, whose rows end where the stream does: the header alone is too plain to tell it from other
// files.
bool IsWbmpStream(TStream& stream);

void WbmpReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                   TIEProgressState& progress);

// A picture with a side of more than 255 pixels is cut to 255, and the other side in proportion, keeping the top
// left: of 300 x 100 the left 255 x 85 is written. The parameters play no part.
void WbmpWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
