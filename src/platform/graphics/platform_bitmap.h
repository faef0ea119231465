// The bitmap that a canvas can draw on: one top-down buffer that Qt sees without a copy.
#pragma once

#include <QImage>
#include <memory>
#include <span>
#include <vector>

#include "platform/bytes.h"
#include "platform/graphics/color.h"
#include "platform/scoped.h"

namespace qm {

class TCanvas;

// Indexed pixels come most significant bits first; the others are little-endian words with blue lowest.
enum TPixelFormat : std::uint8_t { pf1bit = 1, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

int BitsPerPixel(TPixelFormat format);

// Rows are padded to 32 bits, and keep their addresses until the size or the format changes.
// Whatever needs memory throws EOutOfMemory when there is none, and leaves the bitmap as it was.
class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height, TPixelFormat format = pf24bit);
    explicit TBitmap(const QImage& image, TPixelFormat format = pf24bit);
    TBitmap(const TBitmap& other);
    TBitmap(TBitmap&& other) noexcept;
    // Assignment replaces the picture. The canvas, with its pen, brush and font, stays with this bitmap.
    TBitmap& operator=(TBitmap other) noexcept;
    ~TBitmap();

    int GetWidth() const { return raster_.Width; }
    int GetHeight() const { return raster_.Height; }
    QSize GetSize() const { return {raster_.Width, raster_.Height}; }
    TPixelFormat GetPixelFormat() const { return raster_.Format; }
    int GetBitCount() const { return BitsPerPixel(raster_.Format); }
    int GetRowLen() const { return raster_.RowLen; }
    bool IsEmpty() const { return !raster_.Pixels; }

    // A new picture with every byte 0, and for an indexed format a ramp from black to white as its palette.
    void Allocate(int width, int height, TPixelFormat format);

    // These keep the picture, which stays at the top left; new area is white.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, GetHeight()); }
    void SetHeight(int height) { SetSize(GetWidth(), height); }
    void SetPixelFormat(TPixelFormat format);

    // Row 0 is the top row. Not range-checked.
    std::uint8_t* GetScanLine(int row) { return raster_.Pixels.get() + std::ptrdiff_t{row} * raster_.RowLen; }
    const std::uint8_t* GetScanLine(int row) const {
        return raster_.Pixels.get() + std::ptrdiff_t{row} * raster_.RowLen;
    }

    // 2, 16 or 256 entries for the indexed formats, else none. Setting fewer leaves the rest black.
    std::span<const TRGB> GetPalette() const { return raster_.Palette; }
    void SetPalette(std::span<const TRGB> palette);
    bool HasGrayPalette() const;  // the ramp that Allocate gives
    bool IsMonochrome() const { return GetPixelFormat() == pf1bit && HasGrayPalette(); }

    // A read-only view of the pixels that lasts as long as the rows do; copy() it to keep it.
    QImage GetImage() const;
    // Writes a picture into the bitmap, clipped to it; an indexed bitmap takes the nearest palette entries.
    void PutImage(QPoint position, const QImage& image);

    TCanvas& GetCanvas();

private:
    friend class TCanvas;

    struct Raster {
        int Width = 0;
        int Height = 0;
        int RowLen = 0;
        TPixelFormat Format = pf24bit;
        CHandle<std::uint8_t, std::free> Pixels;
        std::vector<TRGB> Palette;
        QImage Surface;  // see PaintSurface
    };

    // The pixels as a paint device, or null in the formats that Qt cannot paint on. The image is never copied:
    // painting on a shared one would detach it from the buffer.
    QImage* PaintSurface();

    Raster raster_;
    std::unique_ptr<TCanvas> canvas_;
};

}  // namespace qm
