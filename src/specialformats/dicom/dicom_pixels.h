// Turns one frame of a DICOM file into a picture.
#pragma once

#include "imagecore/bitmap/bitmap.h"
#include "metadata/progress_state.h"
#include "specialformats/dicom/dicom_data_set.h"

namespace qm::dicom {

// Throws CorruptInput or TruncatedInput, or sets the abort flag, after which the picture is of no use.
TIEBitmap DicomDecodePixelData(ByteReader& in, const TDICOMContext& context, int frame, TIEProgressState& progress);

}  // namespace qm::dicom
