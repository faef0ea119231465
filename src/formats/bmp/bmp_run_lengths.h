// The encoders of the RLE4 and RLE8 codings. The decoder is the one for all DIBs, in imagecore/dib.
#pragma once

#include "platform/bytes.h"

namespace qm {

// Both append the commands for one row of indexes, one index per byte, and the end-of-line command.
void BmpEncodeRle4Row(ByteView indexes, Bytes& out);
void BmpEncodeRle8Row(ByteView indexes, Bytes& out);

}  // namespace qm
