// Scaling from and to black and white that neither loses thin strokes nor turns them to mush.
#pragma once

#include "imagecore/progress.h"
#include "imagecore/resample/resample_filter.h"

namespace qm {

class TIEBitmap;

// Scales an `ie1g` source to `ie1g` with the projections, and to grey in `ie24RGB` with any other filter but `rfNone`.
void _Resample1BitEx(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter);

// Each destination pixel gets the winning colour if any source pixel under it has it. `dest` becomes `ie1g`.
TIEBitmap& IEProject24To1Bit(const TIEBitmap& source, TIEBitmap& dest, bool whiteWins,
                             const TIEProgressEvent& progress = {});
TIEBitmap& IEProject1BitTo1Bit(const TIEBitmap& source, TIEBitmap& dest, bool whiteWins,
                               const TIEProgressEvent& progress = {});

// `ie1g` to grey in `ie24RGB`: averaged when both axes shrink, else interpolated. Equal sizes give a 1-bit copy.
void IEResample1BitToGrayLinear(const TIEBitmap& source, TIEBitmap& dest, const TIEProgressEvent& progress = {});

// Averages the inclusive rectangle of an `ie1g` source into the whole of an `ie24RGB` destination.
void IEResample1BitToGray(const TIEBitmap& source, TIEBitmap& dest, int x1, int y1, int x2, int y2);

}  // namespace qm
