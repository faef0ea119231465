// Scaling of bitmaps. The caller allocates the destination at the size it wants.
#pragma once

#include "imagecore/progress.h"
#include "imagecore/resample/bilevel_resample.h"
#include "imagecore/resample/resample_filter.h"
#include "platform/graphics/color.h"

namespace qm {

class TIEBaseBitmap;
class TIEBitmap;

// Scales pixels and alpha. The destination's pixel format becomes the one that the filter produces: the source's for
// `rfNone` and where the filter has an engine for it, `ie1g` for the projections, else `ie24RGB`.
void ResampleBitmap(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter,
                    const TIEProgressEvent& progress = {});

// The same for the pixels alone, and for any filter but `rfNone`.
void _ResampleEx(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter,
                 const TIEProgressEvent& progress = {});

// For bitmaps of any class, whose formats cannot be changed: nothing happens unless `dest` has the one produced.
void _ResampleEx(const TIEBaseBitmap& source, TIEBaseBitmap& dest, TResampleFilter filter,
                 const TIEProgressEvent& progress = {});

// Scales an `ie8g` plane, such as an alpha channel. From `rfFastLinear` on, every filter means fast linear.
void IEFilteredResampleGray(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter);

// Nearest neighbour for every pixel format; the pixels and the palette, not the alpha.
TIEBitmap& _IEBmpStretchEx(const TIEBitmap& source, TIEBitmap& dest, const TIEProgressEvent& progress = {});

// Paints the fully transparent pixels of an `ie24RGB` bitmap, so that scaling does not bleed their hidden colour.
void IEColorizeTransparentPixels(TIEBitmap& bitmap, TRGB color);

}  // namespace qm
