// Reduction of pictures to black and white.
#pragma once

#include <memory>
#include <vector>

#include "imagecore/progress.h"
#include "platform/graphics/color.h"

namespace qm {

class TIEBitmap;

// Thresholds that are computed from the picture.
inline constexpr int kMeanGrayThreshold = -1;
inline constexpr int kMaximumEntropyThreshold = -2;

// Makes `dest` an `ie1g` picture that is black where the grey of `source`, of any format, is below `threshold`.
void IEConvertToBW(const TIEBitmap& source, TIEBitmap& dest, int threshold, const TIEProgressEvent& progress = {});

// Turn an `ie24RGB` bitmap into `ie1g`, keeping its alpha channel. Other formats are left alone.
void IEThresholdTo1Bit(TIEBitmap& bitmap, int threshold, const TIEProgressEvent& progress = {});
void IEOrderedDitherTo1Bit(TIEBitmap& bitmap, const TIEProgressEvent& progress = {});

// The colours of a picture of any format in the order they are met. The search ends with the `limit`th.
std::vector<TRGB> IEFirstColors(const TIEBitmap& bitmap, int limit);

// For a picture of exactly two colours: its `ie1g` form, with the darker colour as `color0` and bit 0. Else null.
std::unique_ptr<TIEBitmap> IETwoColorsTo1Bit(const TIEBitmap& bitmap, TRGB& color0, TRGB& color1);

}  // namespace qm
