// The "LUMIVEXLAYERS" stream: every layer with its properties and picture. It is the first half of a project file.
#pragma once

#include "platform/io/stream.h"

namespace qm {

class Document;
class PictureCodec;

// How the pictures are stored; any other value is the id of a file format.
inline constexpr int kDeflatedLayerPictures = -1;
inline constexpr int kRawLayerPictures = -2;

// Leaves the position as it is.
bool IETestLayersStream(TStream& stream);

// Pictures in a file format go through `codec`, or without one through that of the process.

// Changes nothing in the document. The stream holds absolute positions, so it cannot be moved afterwards.
void SaveLayersToStream(Document& document, TStream& stream, int pictureFormat, const PictureCodec* codec = nullptr);

// Replaces the layers and makes the last one current. False, with nothing changed, for another kind of stream.
// A damaged one throws, and the layers read until then stay.
bool LoadLayersFromStream(Document& document, TStream& stream, const PictureCodec* codec = nullptr);

}  // namespace qm
