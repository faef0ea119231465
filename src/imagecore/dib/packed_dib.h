// Packed device-independent bitmaps: a BITMAPINFOHEADER, a colour table and the pixel rows in one block.
#pragma once

#include <cstdint>
#include <span>

#include "platform/bytes.h"
#include "platform/graphics/color.h"

namespace qm {

class TIEBitmap;
class TIEDibbitmap;
class TIEMask;

// Reads a DIB, or a video frame with a FourCC as its compression, into an `ie1g` or `ie24RGB` bitmap. `pixels` are
// the rows when they do not follow the header. Returns the DIB's bit count; or 0, with the bitmap untouched, when
// the DIB is malformed, cut short or of an unknown kind.
int CopyDibToBitmap(ByteView dib, TIEBitmap& bitmap, ByteView pixels = {});
int IEPackedDibToDibBitmap(ByteView dib, TIEDibbitmap& bitmap, ByteView pixels = {});

// The DIB of a rectangle, at 1, 8 or 24 bits. `x2` and `y2` are exclusive, and 0 means the bitmap's edge.
Bytes _CopyBitmaptoDIBEx(const TIEBitmap& bitmap, int x1, int y1, int x2, int y2, int dpiX, int dpiY);

// The DIB of the mask's bounding box, with `background` where nothing is selected.
Bytes IEMaskedRectToDIB(const TIEBitmap& bitmap, const TIEMask& mask, TColor background, int dpiX, int dpiY);

// Changes an uncompressed 24-bit DIB in place and leaves any other alone.
void IEApplyGammaToDIB(std::span<std::uint8_t> dib, double gamma);

// A BMP file is a DIB behind a file header that says where the rows start.
Bytes DibToBmpFile(ByteView dib);
// As `CopyDibToBitmap`, for a block with or without that file header.
int CopyBmpFileToBitmap(ByteView file, TIEBitmap& bitmap);

}  // namespace qm
