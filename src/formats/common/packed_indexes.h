// Palette indexes of fewer than eight bits, of which the leftmost lies in the high bits of its byte.
#pragma once

#include "platform/bytes.h"

namespace qm {

// Fills `indexes`, one to a byte, from a row of 1, 2, 4 or 8 bits per pixel.
void UnpackIndexes(ByteView packed, int bitsPerPixel, ByteSpan indexes);

// Appends the indexes two to a byte.
void PackNibbles(ByteView indexes, Bytes& out);

}  // namespace qm
