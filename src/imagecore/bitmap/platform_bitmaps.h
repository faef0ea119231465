// Copies of platform bitmaps, and how their pixel formats answer to the library's.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "imagecore/bitmap/pixel_format.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {

// Nothing for the formats that a platform bitmap cannot hold.
std::optional<TPixelFormat> PlatformFormatOf(TIEPixelFormat format);

// Copies size, format, colour table and rows. An empty source leaves `dest` 1 x 1.
void IECopyTBitmap(const TBitmap& source, TBitmap& dest);
std::unique_ptr<TBitmap> IEDuplicateTBitmap(const TBitmap& source);

// Makes `dest` a 24-bit copy of the 1-bit `source`; `onProgress` gets a percentage after each row.
void IE1BitTBitmapTo24(const TBitmap& source, TBitmap& dest, const std::function<void(int)>& onProgress = {});

}  // namespace qm
