// The LZW coding of TIFF 6.0 section 13, which PDF shares: codes are packed from the most significant bit, and grow
// one code earlier than in GIF.
#pragma once

#include "platform/io/stream.h"

namespace qm {

// Fills `out` as far as the codes go. False when they are corrupt, or break off without an end code.
bool TiffLzwDecode(ByteView strip, ByteSpan out, int fillOrder);

// Writes one complete code stream, from the clear code to the end code.
void TiffLzwEncode(ByteView strip, TStream& stream);

}  // namespace qm
