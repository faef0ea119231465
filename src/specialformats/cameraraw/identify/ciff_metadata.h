// Gives a Canon CIFF file the metadata that a TIFF-structured file has through EXIF.
#pragma once

#include "metadata/io_params.h"
#include "platform/io/stream.h"

namespace qm::raw {

// Texts, pixel dimensions, a maker note, and as thumbnail the smallest embedded JPEG, whose reader may throw. The file
// begins at the stream's position, which is not kept.
void RawReadCiffMetadata(TStream& stream, TIOParamsVals& params);

}  // namespace qm::raw
