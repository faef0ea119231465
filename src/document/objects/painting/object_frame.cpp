#include "document/objects/painting/object_frame.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <unordered_set>

#include "imagecore/canvas/pen_and_brush.h"
#include "imagecore/filter/soft_shadow.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// All pixels that the last drawing of an object may have touched: its mitred corners, its shadow, and some room for
// what a handler adds.
TRect Footprint(const TIEVObjRecord& object) {
    if (object.DrawnRect == kNothingDrawn) return kNothingDrawn;
    std::int64_t reach = std::int64_t{object.DrawnPenWidth} * (kPenMiterLimit + 1) + 4;
    if (object.SoftShadow.Enabled) {
        const TIEVSoftShadow& shadow = object.SoftShadow;
        reach += IEObjectSoftShadowMargin(
                     {shadow.Radius, QPoint(shadow.OffsetX, shadow.OffsetY), shadow.ShadowColor, shadow.Intensity}) +
                 std::abs(std::int64_t{shadow.OffsetX}) + std::abs(std::int64_t{shadow.OffsetY});
    }
    const int by = ClampInt(reach);
    return object.DrawnRect.Inflated(by, by);
}

void CopyArea(const TBitmap& from, TBitmap& to, const TRect& area) {
    if (area.IsEmpty()) return;
    const auto offset = area.Left * sizeof(TRGB);
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::copy_n(from.GetScanLine(y) + offset, area.Width() * sizeof(TRGB), to.GetScanLine(y) + offset);
    }
}

TRect BoundsOf(const TBitmap& bitmap) {
    return {0, 0, bitmap.GetWidth(), bitmap.GetHeight()};
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.GetSize() != b.GetSize()) return false;
    const auto row = static_cast<std::size_t>(a.GetWidth()) * sizeof(TRGB);
    for (int y = 0; y < a.GetHeight(); ++y) {
        if (std::memcmp(a.GetScanLine(y), b.GetScanLine(y), row) != 0) return false;
    }
    return true;
}

}  // namespace

// An object is drawn as it was when its record is unchanged and it was drawn as smoothly as it is to be drawn now, or
// a drag is going on. An extension draws from a state of its own, a picture may change in its slot, and a handler may
// present a measure otherwise.
bool ObjectFrame::IsCurrent(const Drawn& drawn, const ObjectStore& objects, const ObjectPaintOptions& options) const {
    const TIEVObjRecord* object = objects.GetObjRecord(drawn.Handle);
    if (!object || object->Extension || (object->UsesPicture() && objects.PictureOf(*object))) return false;
    if (options.OnPresentMeasure && (object->Kind == iokRuler || object->Kind == iokAngle)) return false;
    return *object == drawn.Object && (options.Dragging || !drawn.WhileDragging);
}

// Objects only come on top; one that went elsewhere in the order draws everything anew.
bool ObjectFrame::KeepsOrder(const ObjectStore& objects) const {
    const std::vector<int>& order = objects.DrawOrder();
    const std::unordered_set<int> live(order.begin(), order.end());
    std::size_t next = 0;
    for (const Drawn& drawn : drawn_) {
        if (!live.contains(drawn.Handle)) continue;
        if (next >= order.size() || order[next] != drawn.Handle) return false;
        ++next;
    }
    return std::ranges::none_of(std::span(order).subspan(next), [&](int hobj) { return places_.contains(hobj); });
}

ObjectFrame::Setting ObjectFrame::SettingOf(const ObjectPaintOptions& options) {
    return {options.Mapping.View ? std::optional(*options.Mapping.View) : std::nullopt,
            options.Mapping.ZoomObjectsWidth, options.Measures, options.EditedText};
}

void ObjectFrame::Draw(ObjectLayer& layer, ObjectStore& objects, TBitmap& destination,
                       const ObjectPaintOptions& options) {
    const bool reusable = valid_ && options.Mapping.Factor == 1 && !options.Supersample &&
                          SettingOf(options) == setting_ && frame_.GetSize() == destination.GetSize() &&
                          KeepsOrder(objects) && SamePixels(layers_, destination);
    if (!reusable) return DrawWhole(layer, objects, destination, options);

    // Only drawing tells where a changed object reaches now. What that does to the frame is replaced below.
    const std::vector<int> order = objects.DrawOrder();
    const std::unordered_set<int> live(order.begin(), order.end());
    TRect damage = kNothingDrawn;
    std::unordered_set<int> changed;
    for (const Drawn& drawn : drawn_) {
        const bool removed = !live.contains(drawn.Handle);
        if (!removed && IsCurrent(drawn, objects, options)) continue;
        damage = damage.United(drawn.Footprint);
        if (!removed) changed.insert(drawn.Handle);
    }
    for (const int hobj : order) {
        if (!places_.contains(hobj)) changed.insert(hobj);
    }
    if (changed.empty() && damage == kNothingDrawn) return CopyArea(frame_, destination, BoundsOf(frame_));

    for (const int hobj : order) {
        if (!changed.contains(hobj)) continue;
        layer.DrawObjectsToBitmap(objects, hobj, frame_, options);
        if (const TIEVObjRecord* object = objects.GetObjRecord(hobj)) damage = damage.United(Footprint(*object));
    }
    damage = damage.Intersected(BoundsOf(frame_));

    std::unordered_set<int> redrawn;
    for (const int hobj : order) {
        const TIEVObjRecord* object = objects.GetObjRecord(hobj);
        if (!object || (!changed.contains(hobj) && Footprint(*object).Intersected(damage).IsEmpty())) continue;
        layer.DrawObjectsToBitmap(objects, hobj, destination, options);
        redrawn.insert(hobj);
    }
    CopyArea(destination, frame_, damage);
    CopyArea(frame_, destination, BoundsOf(frame_));
    Remember(objects, options, &redrawn);
}

void ObjectFrame::DrawWhole(ObjectLayer& layer, ObjectStore& objects, TBitmap& destination,
                            const ObjectPaintOptions& options) {
    layers_ = destination;
    layer.DrawObjectsToBitmap(objects, iehAll, destination, options);
    frame_ = destination;
    setting_ = SettingOf(options);
    valid_ = options.Mapping.Factor == 1 && !options.Supersample;
    drawn_.clear();
    places_.clear();
    Remember(objects, options, nullptr);
}

// An object drawn again while dragging, even where it only met the damage, is drawn whole when the drag has ended.
void ObjectFrame::Remember(const ObjectStore& objects, const ObjectPaintOptions& options,
                           const std::unordered_set<int>* redrawn) {
    std::vector<Drawn> drawn;
    drawn.reserve(objects.DrawOrder().size());
    for (const int hobj : objects.DrawOrder()) {
        const TIEVObjRecord* object = objects.GetObjRecord(hobj);
        if (!object) continue;
        const auto before = places_.find(hobj);
        const bool drawnNow = !redrawn || redrawn->contains(hobj) || before == places_.end();
        const bool whileDragging = drawnNow ? options.Dragging : drawn_[before->second].WhileDragging;
        drawn.push_back({hobj, *object, Footprint(*object), whileDragging});
    }
    drawn_ = std::move(drawn);
    places_.clear();
    for (std::size_t i = 0; i < drawn_.size(); ++i) places_.emplace(drawn_[i].Handle, i);
}

}  // namespace qm
