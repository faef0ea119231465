// Finds one frame among the fragments of encapsulated pixel data (PS3.5 A.4).
#pragma once

#include <optional>

#include "specialformats/dicom/dicom_data_set.h"

namespace qm::dicom {

// The frame's fragments, joined, from the reader at the first byte of the pixel data. Nothing, with the reader where it
// was, when the data is not encapsulated. Throws CorruptInput where the fragments of the frame cannot be told.
std::optional<Bytes> ReadEncapsulatedFrame(ByteReader& in, const TDICOMContext& context, int frame);

}  // namespace qm::dicom
