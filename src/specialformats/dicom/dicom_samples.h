// The samples of one frame, as the decoders of the several codings hand them to the picture.
#pragma once

#include <algorithm>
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

// The value of a sample of `sampleBits`: the bits stored up to the high bit, with their sign. The bits around them may
// hold overlays or nothing (PS3.5 8.1.1, PS3.3 C.7.6.3.1.4). A sample narrower than the words allocated has had its
// bits brought down already.
inline int StoredValue(int sample, int sampleBits, const TDICOMContext& context) {
    const int bits = std::clamp(context.BitsStored, 1, sampleBits);
    const int lowBit = sampleBits < 8 * context.BytesPerSample() ? 0 : context.HighBit + 1 - bits;
    const int value = sample >> std::clamp(lowBit, 0, sampleBits - bits) & ((1 << bits) - 1);
    const int sign = 1 << (bits - 1);
    return context.IsSigned ? (value & (sign - 1)) - (value & sign) : value;
}

// Words that hold no more than 8 bits stored are shown as bytes, so those bits come down from the high bit first, with
// the sign in the top bit that they keep. Native and run-length samples arrive as the words are stored.
inline void NarrowWordsToBytes(Samples& samples, const TDICOMContext& context) {
    if (context.BytesPerSample() != 2 || context.BitsStored > 8) return;
    const int bits = std::max(context.BitsStored, 1);
    const int shift = std::clamp(context.HighBit + 1 - bits, 0, 16 - bits);
    for (std::uint16_t& sample : samples) sample = sample >> shift & ((1 << bits) - 1);
}

}  // namespace qm::dicom
