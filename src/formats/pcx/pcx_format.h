// PCX files.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

struct PcxReadOptions {
    bool ParamsOnly = false;
    std::int64_t Size = 0;  // of the image with its header; a palette of 256 colours is found from its end
};

// Takes the image to end where the stream does.
void PcxReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress);
void PcxReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const PcxReadOptions& options,
                  TIEProgressState& progress);

// Writes 1, 4 or 8 bits per pixel where the parameters ask for that, else 24.
void PcxWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
