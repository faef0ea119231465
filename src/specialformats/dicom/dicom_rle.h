// Decodes a frame of run-length pixel data (PS3.5 Annex G).
#pragma once

#include "metadata/progress_state.h"
#include "specialformats/dicom/dicom_samples.h"

namespace qm::dicom {

Samples DecodeRleSamples(ByteView frame, const TDICOMContext& context, TIEProgressState& progress);

}  // namespace qm::dicom
