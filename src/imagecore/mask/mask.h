// TIEMask, the selection and transparency mask: one bit or one byte for each pixel of a picture,
// with the bounding box of the selected pixels.
#pragma once

#include <QPoint>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>

#include "imagecore/bitmap/render_options.h"
#include "platform/bytes.h"
#include "platform/graphics/color.h"
#include "platform/rect.h"

namespace qm {

class TBitmap;
class TCanvas;
class TIEBitmap;

// The x of the point that separates two polygons in one list of points.
constexpr int kPolygonBreak = 0xFFFFF;

// Grows an inclusive box to hold (x, y), and keeps it inside a picture of the given size.
void IEExtendBox(int x, int y, int& x1, int& y1, int& x2, int& y2, int width, int height);

// How a view area shows a mask: the mask pixel under each view pixel of the area along one axis, counted from the
// area's first pixel, which never decreases. Left empty, view pixel i shows from + i * fromSize / toSize, rounded down.
struct MaskSampling {
    std::function<int(int)> Columns;
    std::function<int(int)> Rows;
};

// Coordinates may lie outside the mask: reads give 0 there and writes are dropped.
class TIEMask {
public:
    static constexpr int kEmptyBox = std::numeric_limits<int>::max();

    // The box, inclusive, holds every selected pixel; it is tight only after SyncBoundingBox.
    int BoxX1 = kEmptyBox;
    int BoxY1 = kEmptyBox;
    int BoxX2 = 0;
    int BoxY2 = 0;
    // Every pixel is known to be fully selected.
    bool IsFull = false;

    // Makes a mask of 1 or 8 bits per pixel with nothing selected.
    void AllocateBits(int width, int height, int bitsPerPixel);
    void FreeBits();
    // Keeps the top-left part.
    void Resize(int width, int height);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetBitsPerPixel() const { return bitsPerPixel_; }
    int GetRowLength() const { return rowLength_; }
    // All rows, the bottom one first.
    std::span<std::uint8_t> GetBits() { return bits_; }
    ByteView GetBits() const { return bits_; }
    // Row 0 is the top. There is no range check.
    std::uint8_t* ScanLine(int y) { return bits_.data() + RowOffset(y); }
    const std::uint8_t* ScanLine(int y) const { return bits_.data() + RowOffset(y); }

    // 0 or 1 in a 1-bit mask, 0..255 in an 8-bit one.
    int GetPixel(int x, int y) const;
    bool IsPointInside(int x, int y) const { return GetPixel(x, y) != 0; }
    // A value other than 0 extends the box.
    void SetPixel(int x, int y, int value);
    // Writes `value` into every byte, also of a 1-bit mask, and leaves the box alone.
    void Fill(int value);
    void Clear();

    bool IsEmpty() const { return BoxX1 == kEmptyBox; }
    void SyncBoundingBox();
    void CheckFull();

    // Writes x1..x2 of a row and answers how many pixels that were. In a 1-bit mask only the value 1 selects.
    int FillRowSpan(int value, int x1, int x2, int y);
    // The points are pixel corners; the even-odd rule decides what is inside.
    void FillPolygon(int value, std::span<const QPoint> points);
    // Fills polygons separated by kPolygonBreak, then updates IsFull.
    void FillPolygons(int value, std::span<const QPoint> points);
    // With `cutBox` what leaves the mask is lost; without it the offsets are shortened so that nothing does.
    void Translate(int& dx, int& dy, bool cutBox);
    // Selected pixels become 0 and the others `value`. An empty mask stays empty.
    void Invert(int value);

    // These three show the part `from` of the mask stretched over `to`; the last two sample it as `sampling` says.

    // Inverts the canvas under the selected pixels of a 1-bit mask.
    void DrawOnCanvas(TCanvas& canvas, PixelArea to, PixelArea from) const;
    // Draws the marching ants; `outRect` receives the rectangle just inside them.
    void DrawOutline(TCanvas& canvas, PixelArea to, PixelArea from, int phase, TColor colorA, TColor colorB,
                     TRect* outRect = nullptr, const MaskSampling& sampling = {}) const;
    // Tints the unselected pixels of a 24-bit bitmap by intensity / 255, or with -1 greys every other one.
    void DrawOnBitmap(TBitmap& bitmap, PixelArea to, PixelArea from, int intensity, TColor color,
                      const MaskSampling& sampling = {}) const;

    // A bitmap that is "at the box" has its origin at the box's top-left corner, any other at the mask's.

    // Copies between bitmaps of one format; an 8-bit mask blends by its values.
    void CopySelectedPixels(TIEBitmap& dest, const TIEBitmap& source, bool destAtBox, bool sourceAtBox,
                            bool copyAlpha) const;
    // Inside the box, `dest` gets the smaller of the source's alpha and the mask.
    void CopySelectedAlpha(TIEBitmap& dest, const TIEBitmap& source, bool destAtBox, bool sourceAtBox) const;

private:
    std::ptrdiff_t RowOffset(int y) const { return std::ptrdiff_t{rowLength_} * (height_ - 1 - y); }
    void ResetBox();
    void ClampBox();
    void NoteWrite(bool selectsFully) { IsFull = IsFull && selectsFully; }

    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    int rowLength_ = 0;
    Bytes bits_;
};

}  // namespace qm
