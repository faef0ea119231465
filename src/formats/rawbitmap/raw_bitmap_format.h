// Pixels without a header, as bytes or as text.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

// Fills the bitmap, whose size and pixel format the caller has set, by the layout in the BMPRAW parameters. Data that
// ends early sets the abort flag and leaves the remaining pixels as they were. Throws for hexadecimal text with ie32f.
void RawBitmapReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                        TIEProgressState& progress);

}  // namespace qm
