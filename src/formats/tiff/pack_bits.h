// The PackBits run-length coding of TIFF 6.0 section 9.
#pragma once

#include "platform/bytes.h"

namespace qm {

// Appends the coded row to `out`. Runs of fewer than four bytes stay in the literal packets.
void TiffPackBitsEncodeRow(ByteView row, Bytes& out);

// Fills `row` from the front of `packets`, which moves on; what a packet holds beyond the row is dropped. Answers the
// number of bytes filled, which falls short only where the packets end.
std::size_t TiffPackBitsDecodeRow(ByteView& packets, ByteSpan row);

}  // namespace qm
