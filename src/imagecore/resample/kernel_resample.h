// The separable engine behind the filters `rfTriangle` .. `rfLinear`. The picture's corners map onto corners.
#pragma once

#include "imagecore/progress.h"
#include "imagecore/resample/resample_filter.h"

namespace qm {

class TIEBitmap;

// Both bitmaps have three bytes per pixel, or both have one.
void ResampleByKernel(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter,
                      const TIEProgressEvent& progress = {});

}  // namespace qm
