// Finds one frame in the pixel data, and takes it apart into samples.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "metadata/progress_state.h"
#include "specialformats/dicom/dicom_data_set.h"

namespace qm::dicom {

// Pixel by pixel from the top left, whatever the order in the file.
using Samples = std::vector<std::uint16_t>;

// These two take the reader at the first byte of the pixel data.

// The frame's fragments, joined (PS3.5 A.4). Nothing, with the reader where it was, when the data is not encapsulated.
std::optional<Bytes> ReadEncapsulatedFrame(ByteReader& in, int frame, int frameCount);

Samples ReadNativeSamples(ByteReader& in, const TDICOMContext& context, int frame, TIEProgressState& progress);

// PS3.5 Annex G
Samples DecodeRleSamples(ByteView frame, const TDICOMContext& context, TIEProgressState& progress);

Samples LosslessJpegDecode(ByteView frame, const TDICOMContext& context, TIEProgressState& progress);

}  // namespace qm::dicom
