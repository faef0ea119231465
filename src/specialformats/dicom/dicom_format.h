// DICOM medical images, which can only be read.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

// By the prefix behind the preamble. The reader also takes a bare data set.
bool IsDicomStream(TStream& stream);

// Reads frame ImageIndex, or the last one, and lists the data elements in DICOMTags. Grey pictures come as ie8g or
// ie16g, and colour as ie24RGB or ieRGB48, whatever NativePixelFormat says.
void DicomReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                    TIEProgressState& progress);

// 0 for what cannot be read. The stream's position stays as it is.
int DicomStreamImageCount(TStream& stream);
int DicomImageCount(const QString& fileName);

}  // namespace qm
