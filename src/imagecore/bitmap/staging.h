// For operations that build their result beside the picture and exchange the two when all has gone well.
#pragma once

#include <QSize>
#include <functional>
#include <memory>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/work_bitmap.h"
#include "platform/rect.h"

namespace qm {

// These three give zeroed rows, or throw EOutOfMemory.
TIEBitmap NewBitmap(QSize size, TIEPixelFormat format);
// With the pixel format and the palette of `model`.
TIEBitmap NewBitmapLike(const TIEBitmap& model, QSize size);
TIEWorkBitmap NewWorkBitmap(QSize size, int bitsPerPixel);

// The pixels and the palette of a rectangle, which is zero where it reaches outside the source.
TIEBitmap CopyOfArea(const TIEBitmap& source, const TRect& area);

// The pixels, converted, without the alpha channel.
TIEBitmap CopyAsRGB24(const TIEBitmap& source);

// Prepares a bitmap that is about to be overwritten: it gets `format`, and keeps its size and its alpha channel.
void PrepareDestination(TIEBitmap& dest, TIEPixelFormat format);

// `bitmap` takes the pixels, the palette and the alpha channel of `result`, and keeps its own settings and location.
void ReplacePicture(TIEBitmap& bitmap, TIEBitmap&& result);

// What `transform` makes of the pixels, with what it makes of the alpha channel as its alpha channel.
TIEBitmap TransformedWithAlpha(const TIEBitmap& source, const std::function<TIEBitmap(const TIEBitmap&)>& transform);

}  // namespace qm
