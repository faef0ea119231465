// Tells the format of a picture from its bytes. Nothing here throws: what cannot be read is kFormatUnknown.
#pragma once

#include <QString>

#include "metadata/file_format_id.h"
#include "platform/io/stream.h"

namespace qm {

// Looks at the stream's position, and leaves it as it is.
TIEFileFormatId DetectStreamFormat(TStream& stream);

// With `checkExtension`, content that contradicts the name's extension is unknown.
TIEFileFormatId DetectFileFormat(const QString& fileName, bool checkExtension);

bool IsAviStream(TStream& stream);

}  // namespace qm
