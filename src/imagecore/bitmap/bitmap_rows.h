// Routines that take a bitmap row by row, whatever its pixel format.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "imagecore/bitmap/bitmap.h"

namespace qm {

// Keeps a row valid while other rows of the same bitmap are fetched, also on a temporary file.
// `Bitmap` is TIEBitmap or const TIEBitmap.
template <class Bitmap>
class LockedRow {
public:
    LockedRow(Bitmap& bitmap, int row) : bitmap_(bitmap), row_(row), bytes_(bitmap.GetScanLineLocked(row)) {}
    ~LockedRow() { bitmap_.UnlockScanLine(row_); }
    LockedRow(const LockedRow&) = delete;
    LockedRow& operator=(const LockedRow&) = delete;

    auto* Data() const { return bytes_; }

private:
    Bitmap& bitmap_;
    int row_;
    decltype(std::declval<Bitmap&>().GetScanLine(0)) bytes_;
};

// The colours of `colors.size()` pixels of a row from column `firstColumn` on, as GetPixelRGB reads them.
void ReadRowRGB(const TIEBaseBitmap& bitmap, int row, std::span<TRGB> colors, int firstColumn = 0);

// Copies the rows that both bitmaps have, each over the shorter of the two row lengths.
void CopyRows(const TIEBaseBitmap& source, TIEBaseBitmap& dest);

// Inverts every byte, which makes the negative of a 1-bit picture.
void IEInvertBitmapRows(TIEBaseBitmap& bitmap);

}  // namespace qm
