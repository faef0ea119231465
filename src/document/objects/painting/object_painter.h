// Draws one annotation object, of any kind, straight onto a bitmap.
#pragma once

#include "document/objects/object_store.h"
#include "document/objects/painting/paint_job.h"

namespace qm {

// The DrawnRect of an object that drew nothing.
inline constexpr TRect kNothingDrawn{2'000'000'000, 2'000'000'000, -2'000'000'000, -2'000'000'000};

struct PaintTarget {
    TBitmap& Bitmap;
    // Set for both passes of an object that is merged later: the picture around Bitmap, or around the alpha channel
    // that Bitmap is. Pen and brush are then opaque, since the alpha channel carries the transparency.
    TIEBitmap* Buffer = nullptr;
    bool DrawingAlpha = false;
};

enum class DrawResult : std::uint8_t {
    Skipped,  // invisible, or out of view
    Handled,  // OnBeforeDrawObject took its place, or its kind has no shape
    Drawn,
};

// Leaves DrawnRect, DrawnPenWidth and LabelRect in the record.
DrawResult DrawObject(ObjectStore& objects, int hobj, const PaintTarget& target, const ObjectPaintOptions& options);

// A highlighter's stroke over an inclusive rectangle: it keeps of each channel only the bits that `color` has.
// An 8-bit bitmap takes the colour's red; other formats are left alone.
void IEHighlightRect(TBitmap& bitmap, const TRect& rect, TColor color);

}  // namespace qm
