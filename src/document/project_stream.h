// The project: a document's layers and its annotation objects in one stream or file. See docs/project-format.md.
#pragma once

#include <QString>

#include "document/layers/layers_stream.h"

namespace qm {

// Leaves the position as it is.
bool IETestProjectStream(TStream& stream);

// A project holds absolute positions, and must begin at position 0.
void SaveProjectToStream(Document& document, TStream& stream, int pictureFormat = kDeflatedLayerPictures,
                         const PictureCodec* codec = nullptr);
// False for another kind of stream. A damaged one throws, and what was read until then stays.
bool LoadProjectFromStream(Document& document, TStream& stream, const PictureCodec* codec = nullptr);

// When these throw or answer false, the file and the document are as they were.
void SaveProjectToFile(Document& document, const QString& fileName, int pictureFormat = kDeflatedLayerPictures,
                       const PictureCodec* codec = nullptr);
bool LoadProjectFromFile(Document& document, const QString& fileName, const PictureCodec* codec = nullptr);

}  // namespace qm
