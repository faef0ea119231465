// Brings the stored values of a DICOM picture into the range that a screen shows.
#pragma once

#include "imagecore/bitmap/bitmap.h"
#include "specialformats/dicom/dicom_data_set.h"

namespace qm::dicom {

// Both take ie8g, ie16g and ie24RGB.

// Applies slope, intercept and window, and stretches the result from black to white. A flat picture keeps the level
// of its window, and is mid grey without one.
void DicomWindow(TIEBitmap& bitmap, const TDICOMContext& context);

// Makes the negative where the lowest value stands for white.
void DicomInvertMonochrome(TIEBitmap& bitmap, const TDICOMContext& context);

}  // namespace qm::dicom
