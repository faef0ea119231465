// HD Photo (JPEG XR) files. IsHdPhotoStream is with TIFF, whose container they use.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

// Without the codec the format is not registered.
bool IsWicAvailable();

// Reads the frame ImageIndex, with its transparency.
void HdPhotoReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                      TIEProgressState& progress);

// Writes the EXIF fields and the transparency too.
void HdPhotoWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

// 0 for a file that cannot be read.
int HdPhotoImageCount(const QString& fileName);

}  // namespace qm
