// The value representations of the public data elements (PS3.6, and the command group of PS3.7).
#pragma once

#include <cstdint>
#include <string_view>

namespace qm::dicom {

// The group in the upper half, the element in the lower.
using Tag = std::uint32_t;

inline constexpr std::string_view kUnknownVR = "xs";  // also where it depends on the context
inline constexpr std::string_view kItemVR = "!!";     // of items and delimiters, which have none in the file

std::string_view FindVR(Tag tag);

}  // namespace qm::dicom
