// Finding, filling and cutting out plain areas of a bitmap.
#pragma once

#include "imagecore/progress.h"
#include "platform/graphics/color.h"
#include "platform/rect.h"

namespace qm {

class TIEBitmap;

// The inclusive box of the pixels that are not fully transparent; (width, height, -1, -1) when there are none.
TRect IEOpaqueBoundingBox(const TIEBitmap& bitmap);

// Keeps an inclusive rectangle with its alpha. Where it reaches outside the picture it is black and transparent.
void CropBitmap(TIEBitmap& bitmap, const TRect& box);

// Makes the corners transparent outside a curve of the two radii.
void IERoundAlphaCorners(TIEBitmap& bitmap, int radiusX, int radiusY);

// Paints `area`, whose right and bottom are exclusive. In `ie1g` any red at all means white.
void IEFillRectLoop(TIEBitmap& bitmap, const TRect& area, TRGB color, const TIEProgressEvent& progress = {});

}  // namespace qm
