// The thumbnail resource of a PSD file: a 28-byte header and a JPEG.
#pragma once

#include "imagecore/bitmap/bitmap.h"
#include "metadata/io_params.h"

namespace qm::psd {

// Makes it the parameters' EXIF thumbnail; false when the JPEG cannot be read.
bool PsdReadThumbnail(ByteView resource, TIOParamsVals& params);
// Empty without a thumbnail.
Bytes PsdBuildThumbnail(const TIEBitmap* thumbnail);

}  // namespace qm::psd
