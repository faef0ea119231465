// Resampling in which each destination pixel is the area-weighted mean of the source rectangle that it covers.
// Along an axis that grows, the source is first made continuous by bilinear or bicubic interpolation.
#pragma once

#include "imagecore/progress.h"

namespace qm {

class TIEBitmap;

// For `ie8g` and `ie24RGB`, and for `ie16g` and `ieRGB48`; with any other source nothing is written.
// The destination gets the source's format.
void IEResampleBilinear8(const TIEBitmap& source, TIEBitmap& dest, bool bicubic, const TIEProgressEvent& progress = {});
void IEResampleBilinear16(const TIEBitmap& source, TIEBitmap& dest, bool bicubic,
                          const TIEProgressEvent& progress = {});

}  // namespace qm
