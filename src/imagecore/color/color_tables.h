// The colour tables and pixel formats of platform bitmaps, in the library's terms.
#pragma once

#include <cstdint>

#include "imagecore/bitmap/pixel_format.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {

class TIEBitmap;

// Entry i becomes, or is, the grey (i, i, i). A bitmap without a table counts as grey.
void IESetGrayColorTable(TBitmap& bitmap);
bool IEIsGrayColorTable(const TBitmap& bitmap);

// Only from an 8-bit bitmap to an ie8p one.
void IECopyColorTable(const TBitmap& source, TIEBitmap& dest);

// The bits that carry colour: 15 for pf15bit, whose pixels take up 16.
int IEPlatformPixelBits(TPixelFormat format);
std::int64_t IEPlatformRowLength(int width, TPixelFormat format);
TIEPixelFormat IEPlatformPixelFormatToIE(TPixelFormat format);

}  // namespace qm
