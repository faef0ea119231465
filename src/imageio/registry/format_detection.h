// Tells the format of a picture from its bytes. Nothing here throws: what cannot be read is kFormatUnknown.
#pragma once

#include <QString>
#include <vector>

#include "metadata/file_format_id.h"
#include "platform/io/stream.h"

namespace qm {

// The formats that the content at the stream's position may be, the likeliest first, and leaves the position as it is.
// The tests run in their order, and the first strong one that passes decides alone; else every weak one that passes
// adds its format, in their order. Empty when no test passes.
std::vector<TIEFileFormatId> DetectStreamCandidates(TStream& stream);

// The first of them.
TIEFileFormatId DetectStreamFormat(TStream& stream);

// With `checkExtension`, content that contradicts the name's extension is unknown.
TIEFileFormatId DetectFileFormat(const QString& fileName, bool checkExtension);

// What a load by content tries, in turn: the candidates of the file's content as its name weighs them, then the format
// of its extension. The extension of a format that callers registered stands for the file alone.
std::vector<TIEFileFormatId> DetectFileCandidates(const QString& fileName);

bool IsAviStream(TStream& stream);

}  // namespace qm
