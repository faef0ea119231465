// Operations on the colours of a whole picture, and statistics of them.
#pragma once

#include <QString>
#include <array>
#include <span>

#include "imagecore/progress.h"
#include "platform/graphics/color.h"

namespace qm {

class TIEBitmap;

using Histogram = std::array<int, 256>;

// `ie24RGB` only; `x2` and `y2` are exclusive.
void IEConvertToGray24(TIEBitmap& bitmap, int x1, int y1, int x2, int y2, const TIEProgressEvent& progress = {});

// Repaints an `ie24RGB` bitmap with at most `colors` colours, which go into `palette` as far as it has room.
void IEReduceColors(TIEBitmap& bitmap, int colors, std::span<TRGB> palette = {}, const TIEProgressEvent& progress = {});

// The pixels of an `ie1g` bitmap count in bins 0 and 1.
Histogram IEGrayHistogram(const TIEBitmap& bitmap);

// Mid grey for an empty bitmap.
TRGB IEAverageColor(const TIEBitmap& bitmap);

// The first entry with the least sum of channel differences.
int IENearestPaletteIndex(std::span<const TRGB> palette, TRGB color);

// Gives each channel of an `ie24RGB` or `ieRGB48` bitmap the distribution that it has in an `ie24RGB` reference.
void IEMatchHistogram(const TIEBitmap& reference, TIEBitmap& bitmap);
// `channel`: 0 blue, 1 green, 2 red.
void IEMatchChannel(TIEBitmap& bitmap, int channel, const Histogram& reference, double referencePixels);

// The letters of `pattern` (B, G, R, or 0 for zero) name the sources of the new blue, green and red of an `ie24RGB`
// or `ieRGB48` bitmap. A channel with no such letter stays as it is.
void IEReorderChannels(TIEBitmap& bitmap, const QString& pattern, const TIEProgressEvent& progress = {});

}  // namespace qm
