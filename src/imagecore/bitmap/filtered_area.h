// The first step of drawing with a resample filter: scaling a part of a picture into a bitmap of its own.
#pragma once

#include <QSize>

#include "imagecore/bitmap/bitmap.h"

namespace qm {

// The result is ie1g for the projection filters and else ie24RGB; it is empty when there is nothing to scale.
TIEBitmap ResampleArea(const TIEBitmap& source, PixelArea area, QSize size, TResampleFilter filter, bool withAlpha);

// The same for an ie1g source, by averaging to grey. It suits narrowing, and leaves out the alpha channel.
TIEBitmap AverageArea(const TIEBitmap& source, PixelArea area, QSize size);

}  // namespace qm
