// Finds where the headers of a JPEG stream end, which is where the strip of an old-style JPEG page in TIFF begins.
#pragma once

#include "platform/bytes.h"

namespace qm {

// The offset of the first start-of-scan marker; 0 when there is none.
std::size_t FindStartOfScan(ByteView jpeg);

}  // namespace qm
