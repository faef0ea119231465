// What generic code may ask of any bitmap: its shape, its rows and its palette.
#pragma once

#include <QSize>
#include <cstdint>
#include <span>

#include "imagecore/bitmap/data_access.h"
#include "imagecore/bitmap/pixel_format.h"

namespace qm {

class TIEBaseBitmap {
public:
    virtual ~TIEBaseBitmap() = default;

    // The first byte of a row; row 0 is the top. There is no range check.
    virtual std::uint8_t* GetScanLine(int row) = 0;
    virtual const std::uint8_t* GetScanLine(int row) const = 0;

    // The row as pixels of one type, as in `bitmap.Row<TRGB>(y)`.
    template <class Pixel>
    Pixel* Row(int row) {
        return reinterpret_cast<Pixel*>(GetScanLine(row));
    }
    template <class Pixel>
    const Pixel* Row(int row) const {
        return reinterpret_cast<const Pixel*>(GetScanLine(row));
    }

    virtual int GetBitCount() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetWidth() const = 0;
    QSize GetSize() const { return {GetWidth(), GetHeight()}; }
    virtual TIEPixelFormat GetPixelFormat() const = 0;
    // Bytes per row, padding included.
    virtual int GetRowLen() const = 0;

    // Empty when there is no palette.
    virtual std::span<const TRGB> GetPalette() const = 0;
    // Black for an index outside the palette.
    virtual TRGB GetPaletteColor(int index) const = 0;
    // Ignores an index outside the palette.
    virtual void SetPaletteColor(int index, TRGB color) = 0;
    virtual int GetPaletteLength() const = 0;

    // False, leaving the bitmap empty, when the storage cannot be had.
    virtual bool Allocate(int width, int height, TIEPixelFormat format) = 0;
    // Copies a bitmap of the same class; any other is ignored.
    virtual void Assign(const TIEBaseBitmap& source) = 0;
    virtual void CopyPaletteTo(TIEBaseBitmap& dest) const = 0;

    // Whether rows on a temporary file are read when mapped and written back when released.
    TIEDataAccess Access{iedRead, iedWrite};

protected:
    TIEBaseBitmap() = default;
    TIEBaseBitmap(const TIEBaseBitmap&) = default;
    TIEBaseBitmap& operator=(const TIEBaseBitmap&) = default;
};

}  // namespace qm
