// The IPTC, EXIF and XMP blocks among the markers of a JPEG file.
#pragma once

#include "metadata/io_params.h"

namespace qm::jpeg {

// Fills the parameter set's metadata from its JPEGMarkers. JPEGAutoRotate applies to `bitmap`, which may be null.
void ReadMetadata(TIOParamsVals& params, TIEBitmap* bitmap);

}  // namespace qm::jpeg
