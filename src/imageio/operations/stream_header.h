// The 12 bytes before TIFF, JPEG and PCX data in a stream: a tag of four characters, four zeros and the data's length.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "imageio/registry/built_in_formats.h"

namespace qm {

// Consumes the header and answers the position behind the data. Without such a header the stream is left as it was.
std::optional<std::int64_t> ReadStreamHeader(TStream& stream, std::string_view tag);

// Whether the job is on a caller's stream, and the component has StreamHeaders set.
bool UsesStreamHeader(const FormatJob& job);

// Calls `write`, behind a header if the job uses one.
void WriteBehindStreamHeader(const FormatJob& job, std::string_view tag, const std::function<void()>& write);

}  // namespace qm
