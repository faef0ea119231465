// The samples of one frame, as the decoders of the several codings hand them to the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/arithmetic.h"
#include "specialformats/dicom/dicom_data_set.h"

namespace qm::dicom {

// Pixel by pixel from the top left, whatever the order in the file.
using Samples = std::vector<std::uint16_t>;

inline std::size_t SampleCount(const TDICOMContext& context) {
    return CheckedSize(context.Size.width(), context.Size.height(), context.SamplesPerPixel);
}

}  // namespace qm::dicom
