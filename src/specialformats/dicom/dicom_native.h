// Takes apart the samples of pixel data that is stored as it is (PS3.5 8.1).
#pragma once

#include "metadata/progress_state.h"
#include "specialformats/dicom/dicom_samples.h"

namespace qm::dicom {

// From the reader at the first byte of the pixel data. The samples of one colour are the stored values, those of three
// are brought to 8 bits.
Samples ReadNativeSamples(ByteReader& in, const TDICOMContext& context, int frame, TIEProgressState& progress);

}  // namespace qm::dicom
