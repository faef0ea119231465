// Cutting a bitmap down to a box, and the box that holds its visible pixels.
#pragma once

#include "platform/rect.h"

namespace qm {

class TIEBitmap;

// The inclusive box of the pixels that are not fully transparent; (width, height, -1, -1) when there are none.
TRect IEOpaqueBoundingBox(const TIEBitmap& bitmap);

// Keeps an inclusive rectangle with its alpha. Where it reaches outside the picture it is black and transparent.
void CropBitmap(TIEBitmap& bitmap, const TRect& box);

}  // namespace qm
