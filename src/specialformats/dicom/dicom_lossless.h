// Decodes a frame of lossless JPEG pixel data (T.81 Annex H) into the samples of the data set's picture.
#pragma once

#include "metadata/progress_state.h"
#include "specialformats/dicom/dicom_samples.h"

namespace qm::dicom {

Samples LosslessJpegDecode(ByteView frame, const TDICOMContext& context, TIEProgressState& progress);

}  // namespace qm::dicom
