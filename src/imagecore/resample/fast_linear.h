// The quick resampler: linear interpolation along an axis that grows, plain means along one that does not.
#pragma once

#include "imagecore/progress.h"

namespace qm {

class TIEBitmap;

// Both bitmaps are `ie24RGB`, or both have one byte per pixel. Equal sizes give a copy.
void IEFastLinearResample24(const TIEBitmap& source, TIEBitmap& dest, const TIEProgressEvent& progress = {});
void IEFastLinearResample8(const TIEBitmap& source, TIEBitmap& dest);

// Interpolates a byte plane along both axes, also along one that shrinks.
void InterpolatePlane(const TIEBitmap& source, TIEBitmap& dest, const TIEProgressEvent& progress = {});

}  // namespace qm
