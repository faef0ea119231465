// CompuServe GIF: single frames, composed animations, and the frames of a file.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

// Reads frame GIFImageIndex on its own, and counts the frames into ImageCount. An index beyond the last frame leaves
// the bitmap alone.
void GifReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress);

// Reads what the screen shows once frame GIFImageIndex, or else the last frame, has been drawn over those before it.
void GifReadComposedImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

// One frame of 2 ^ BitsPerSample colours. With an alpha channel the last stands for every pixel that is not opaque.
void GifWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

// Returns the number of frames besides frame `index`, and with `save` rewrites the file without that one. A file that
// is no GIF has 0 frames and is left alone.
int GifDeleteFrame(const QString& fileName, int index, bool save);

// 0 when the file cannot be read.
int GifFrameCountOfFile(const QString& fileName);

}  // namespace qm
