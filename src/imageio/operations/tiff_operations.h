// What the I/O component does around the reader and the writer of TIFF.
#pragma once

#include "imageio/registry/built_in_formats.h"

namespace qm {

// Behind a stream header the offsets are positions in the stream; without one they count from the TIFF's own start.
// With StreamHeaders set, a stream that lacks the header is refused.
void LoadTiff(const FormatJob& job);
void SaveTiff(const FormatJob& job);

}  // namespace qm
