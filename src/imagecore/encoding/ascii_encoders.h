// The encoders that carry binary data in page descriptions and text files.
#pragma once

#include <array>
#include <cstdint>

#include "platform/bytes.h"

namespace qm {

class TStream;

// Appends the characters for one to four bytes, and answers their number.
int IEASCII85Group(ByteView group, Bytes& out);

// In lines of at most 79 characters, closed by "~>" and a line end. The characters, without line ends and
// closing mark, are added to `characterCount` when that is given.
Bytes IEASCII85Encode(ByteView data, std::int64_t* characterCount = nullptr);

// For PostScript's RunLengthDecode filter, end mark included.
Bytes IERunLengthEncode(ByteView data);

// The characters for one to three bytes, padded with "=" (RFC 4648).
std::array<char, 4> IEBase64EncodeGroup(ByteView group);

// Writes the rest of `source` as lines that end in CR LF. The line length is rounded up to whole groups.
void IEStreamToBase64Text(TStream& source, TStream& text, int lineLength = 76);

}  // namespace qm
