#include "document/objects/painting/drag_frame.h"

#include <algorithm>

#include "imagecore/canvas/pen_and_brush.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// All pixels that the last drawing of an object may have touched: its mitred corners, and some room for what a
// handler adds.
TRect Footprint(const TIEVObjRecord& object) {
    const int reach = ClampInt(std::int64_t{object.DrawnPenWidth} * (kPenMiterLimit + 1) + 4);
    return object.DrawnRect == kNothingDrawn ? kNothingDrawn : object.DrawnRect.Inflated(reach, reach);
}

TRect FootprintOfSelection(const ObjectStore& objects) {
    TRect footprint = kNothingDrawn;
    for (const int hobj : objects.SelObjects()) footprint = footprint.United(Footprint(objects[hobj]));
    return footprint;
}

void CopyArea(const TBitmap& from, TBitmap& to, const TRect& area) {
    if (area.IsEmpty()) return;
    const auto offset = area.Left * sizeof(TRGB);
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::copy_n(from.GetScanLine(y) + offset, area.Width() * sizeof(TRGB), to.GetScanLine(y) + offset);
    }
}

}  // namespace

void DragFrame::Draw(ObjectLayer& layer, ObjectStore& objects, TBitmap& destination,
                     const ObjectPaintOptions& options) {
    if (!std::exchange(valid_, true) || frame_.GetSize() != destination.GetSize()) {
        layer.DrawObjectsToBitmap(objects, iehAll, destination, options);
        frame_ = destination;
        return;
    }

    // Only drawing tells where an object reaches now. What that does to the frame is replaced below.
    TRect damage = FootprintOfSelection(objects);
    for (const int hobj : std::vector(objects.SelObjects())) layer.DrawObjectsToBitmap(objects, hobj, frame_, options);
    const TRect whole{0, 0, frame_.GetWidth(), frame_.GetHeight()};
    damage = damage.United(FootprintOfSelection(objects)).Intersected(whole);

    for (const int hobj : std::vector(objects.DrawOrder())) {
        const TIEVObjRecord* object = objects.GetObjRecord(hobj);
        if (object && !Footprint(*object).Intersected(damage).IsEmpty()) {
            layer.DrawObjectsToBitmap(objects, hobj, destination, options);
        }
    }
    CopyArea(destination, frame_, damage);
    CopyArea(frame_, destination, whole);
}

}  // namespace qm
