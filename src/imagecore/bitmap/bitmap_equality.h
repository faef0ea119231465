// Whether two bitmaps hold the same picture.
#pragma once

namespace qm {

class TIEBitmap;

// The same size, format, pixels and colours, and the same alpha channel or none. Row padding does not count.
bool IEBitmapsEqual(const TIEBitmap& a, const TIEBitmap& b);

}  // namespace qm
