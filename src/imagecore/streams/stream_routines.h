// Copying between streams, and the string fields and text lines that the library writes into them.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/io/stream.h"

namespace qm {

// A string field is a little-endian int32 count and that many bytes of 8-bit text.
void IEStreamWriteString(TStream& stream, const QString& text);
// Throws TruncatedInput when the stream holds less than the field announces.
QString IEStreamReadString(TStream& stream);

// The text, then CR LF.
void IEStreamWriteLine(TStream& stream, const QString& text);

// Sets `failed` after a short write and never clears it, so that one flag can serve a whole file.
void IEStreamWriteChecked(TStream& stream, bool& failed, ByteView data);

// Copies `count` bytes from the source's position, or what remains there; a count of 0 copies the whole
// source from its start. Answers the number copied.
std::int64_t IEStreamCopy(TStream& destination, TStream& source, std::int64_t count);

}  // namespace qm
