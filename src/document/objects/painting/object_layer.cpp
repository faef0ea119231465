#include "document/objects/painting/object_layer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/objects/object_geometry.h"
#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/filter/soft_shadow.h"
#include "imagecore/library/load_budget.h"
#include "imagecore/library/settings.h"
#include "platform/arithmetic.h"
#include "platform/graphics/platform_bitmap.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr int kSupersampling = 2;

// The canvas can neither cast a shadow nor draw transparent text.
bool NeedsBuffer(const TIEVObjRecord& object) {
    return object.SoftShadow.Enabled || object.BoxHighlight || (object.Transparency != 255 && object.IsEditedInPlace());
}

TRect Scaled(const TRect& rect, int factor) {
    return {rect.Left * factor, rect.Top * factor, rect.Right * factor, rect.Bottom * factor};
}

// The pixels of the destination that a part of the buffer touches.
TRect Reduced(const TRect& rect, int factor) {
    return {rect.Left / factor, rect.Top / factor, CeilDiv(rect.Right, factor), CeilDiv(rect.Bottom, factor)};
}

std::array<TColor*, 4> ColorsOf(TIEVObjRecord& object) {
    return {&object.PenColor, &object.BrushColor, &object.LabelBrushColor, &object.MemoBorderColor};
}

void SwapColors(TIEVObjRecord* object, std::array<TColor, 4>& colors) {
    if (!object) return;
    for (std::size_t i = 0; i < colors.size(); ++i) std::swap(*ColorsOf(*object)[i], colors[i]);
}

SoftShadow ShadowOf(const TIEVObjRecord& object, int factor) {
    const TIEVSoftShadow& shadow = object.SoftShadow;
    return {shadow.Radius * factor, QPoint(shadow.OffsetX, shadow.OffsetY) * factor, shadow.ShadowColor,
            shadow.Intensity};
}

TRect Grown(const TRect& rect, std::int64_t by) {
    return {ClampInt(rect.Left - by), ClampInt(rect.Top - by), ClampInt(rect.Right + by), ClampInt(rect.Bottom + by)};
}

bool Covers(const TRect& outer, const TRect& inner) {
    return inner.IsEmpty() || inner.Intersected(outer) == inner;
}

// What the object drew, with its pen.
TRect DirtyArea(const TIEVObjRecord& object, const TRect& bounds) {
    if (object.DrawnRect == kNothingDrawn) return {};
    const int pen = std::max(object.DrawnPenWidth, 1);
    return WithLastPixel(object.DrawnRect).Inflated(pen, pen).Intersected(bounds);
}

// All of the buffer that merging the object reads: its drawing, its shadow's margin and, when the buffer is reduced,
// the rest of the pixels that meet the same pixels of the destination.
TRect MergedArea(const TIEVObjRecord& object, const TRect& bounds, int factor) {
    TRect area = DirtyArea(object, bounds);
    if (area.IsEmpty()) return {};
    if (object.SoftShadow.Enabled) area = Grown(area, IEObjectSoftShadowMargin(ShadowOf(object, factor)));
    return Scaled(Reduced(area.Intersected(bounds), factor), factor).Intersected(bounds);
}

// The kinds whose drawing may reach well beyond their box: the writing of rulers and angles, a label's box, text on
// a path, and whatever an extension draws.
bool MayLeaveItsBox(const TIEVObjRecord& object) {
    switch (object.Kind) {
        case iokRuler:
        case iokAngle:
        case iokLineLabel:
        case iokExtension: return true;
        case iokText: return !object.TextPath.empty();
        default: return false;
    }
}

// The object with its first corner at the origin, and nothing of what drawing or dragging it left in it: two
// objects that are equal so draw alike, wherever they lie.
TIEVObjRecord AtOrigin(const TIEVObjRecord& object) {
    TIEVObjRecord moved = object;
    moved.SetRect(object.Rect().Translated(-object.x1, -object.y1));
    moved.UserData.clear();
    moved.DragStartRect = moved.LabelRect = moved.DrawnRect = {};
    moved.DrawnPenWidth = 0;
    moved.DrawnTransparency = 255;
    return moved;
}

QPointF CenterOf(const TRect& rect) {
    return {(static_cast<double>(rect.Left) + rect.Right) / 2, (static_cast<double>(rect.Top) + rect.Bottom) / 2};
}

}  // namespace

void ObjectLayer::DrawObjectsToBitmap(ObjectStore& objects, int hobj, TBitmap& destination,
                                      const ObjectPaintOptions& options) {
    if (destination.IsEmpty()) return;
    std::optional<ObjectPaintOptions> supersampled;
    if (options.Supersample && !IEGdiplusEnabled()) supersampled.emplace(options).Mapping.Factor = kSupersampling;

    // The list is a copy, since a handler may add or remove objects.
    const std::vector<int> order = hobj == iehAll ? objects.DrawOrder() : std::vector{hobj};
    // A small file can hold hours of drawing: within a load, its drawing keeps the load's time.
    const LoadBudget& budget = LoadBudget::Current();
    for (const int each : order) {
        budget.RequireTime(QString("The drawing of %1 objects").arg(order.size()));
        const TIEVObjRecord* object = objects.GetObjRecord(each);
        if (!object) continue;
        const bool shown = options.Mapping.IsInView(options.Mapping.Corners(*object));
        if (shown && (supersampled || (NeedsBuffer(*object) && !options.Dragging))) {
            DrawThroughBuffer(objects, each, destination, supersampled ? *supersampled : options);
        } else {
            Draw(objects, each, {destination}, options);
        }
    }
}

void ObjectLayer::DrawObjectsToImage(ObjectStore& objects, int hobj, TIEBitmap& image,
                                     const ObjectPaintOptions& options) {
    if (image.GetLocation() == ieTBitmap && image.GetPixelFormat() == ie24RGB) {
        return DrawObjectsToBitmap(objects, hobj, image.GetTBitmap(), options);
    }
    if (image.IsEmpty()) return;
    TIEBitmap work;
    work.AssignImage(image);
    work.SetPixelFormat(ie24RGB);
    DrawObjectsToBitmap(objects, hobj, work.GetTBitmap(), options);
    work.SetLocation(ieTempFile);
    work.SetPixelFormat(image.GetPixelFormat());
    image.AssignImage(std::move(work));
}

bool ObjectLayer::Draw(ObjectStore& objects, int hobj, const PaintTarget& target, const ObjectPaintOptions& options) {
    const DrawResult result = DrawObject(objects, hobj, target, options);
    if (result == DrawResult::Drawn) ++DrawnObjectCount;
    return result != DrawResult::Skipped;
}

// The buffer is prepared only where the object is expected to be merged from. A drawing that is merged from
// beyond that, as after a change of zoom, is drawn again over the whole buffer.
void ObjectLayer::DrawThroughBuffer(ObjectStore& objects, int hobj, TBitmap& destination,
                                    const ObjectPaintOptions& options) {
    const int factor = options.Mapping.Factor;
    const TRect bounds = ResizeBuffer(destination.GetSize() * factor);
    const auto mergedWithin = [&](const TRect& prepared) {
        const TIEVObjRecord* object = objects.GetObjRecord(hobj);
        return !object || Covers(prepared, MergedArea(*object, bounds, factor));
    };
    const int drawnBefore = DrawnObjectCount;
    TRect prepared = ExpectedArea(hobj, objects[hobj], options, bounds);
    for (;; prepared = bounds) {
        DrawnObjectCount = drawnBefore;
        PrepareBuffer(objects[hobj], destination, options.Mapping, prepared);
        if (!Draw(objects, hobj, {objBuffer_.GetTBitmap(), &objBuffer_}, options)) return;
        if (!mergedWithin(prepared)) continue;
        const bool wroteOwnAlpha = objects[hobj].Kind == iokBitmap && objects.PictureOf(objects[hobj]);
        if (!wroteOwnAlpha) DrawAlphaPass(objects, hobj, options);
        if (mergedWithin(prepared)) break;
    }
    const TIEVObjRecord* object = objects.GetObjRecord(hobj);
    if (!object) return;
    RememberDrawing(hobj, *object, options);
    if (object->DrawnRect != kNothingDrawn) MergeBuffer(*object, destination, factor);
}

// The object's box with the reach of its pen, arrowheads and shadow, and where it drew the last time, which holds
// what leaves the box. What it drew then moves and scales with the zoom and with the centre of its box. A kind that
// may leave its box draws where it drew before only when nothing but its place has changed: its writing neither
// scales with the zoom below the smallest font nor follows the box's centre when the box is resized, and a changed
// font, unit or path draws elsewhere. Of such an object the buffer is prepared whole.
TRect ObjectLayer::ExpectedArea(int hobj, const TIEVObjRecord& object, const ObjectPaintOptions& options,
                                const TRect& bounds) const {
    const ObjectMapping& mapping = options.Mapping;
    const TRect box = WithLastPixel(mapping.Corners(object));
    TRect area = box;
    const auto last = lastDrawings_.find(hobj);
    const LastDrawing* then =
        last != lastDrawings_.end() && last->second.Drawn == object.DrawnRect && object.DrawnRect != kNothingDrawn
            ? &last->second
            : nullptr;
    if (MayLeaveItsBox(object)) {
        const bool sameDrawing = then && then->ZoomX == mapping.ZoomX() && then->ZoomY == mapping.ZoomY() &&
                                 then->Factor == mapping.Factor && then->Measures == options.Measures &&
                                 !options.OnPresentMeasure && !object.Extension && then->Box.Size() == box.Size() &&
                                 then->Object == AtOrigin(object);
        if (!sameDrawing) return bounds;
        const TRect drawn = WithLastPixel(then->Drawn).Translated(box.Left - then->Box.Left, box.Top - then->Box.Top);
        area = area.United(Grown(drawn, std::max(drawn.Width(), drawn.Height()) / 8));
    } else if (then) {
        const TRect drawn = WithLastPixel(then->Drawn);
        const QPointF center = CenterOf(box);
        const QPointF thenCenter = CenterOf(then->Box);
        const double scaleX = mapping.ZoomX() / then->ZoomX;
        const double scaleY = mapping.ZoomY() / then->ZoomY;
        const double slackX = (drawn.Right - drawn.Left) * scaleX / 8;
        const double slackY = (drawn.Bottom - drawn.Top) * scaleY / 8;
        const auto across = [&](int x) { return center.x() + (x - thenCenter.x()) * scaleX; };
        const auto down = [&](int y) { return center.y() + (y - thenCenter.y()) * scaleY; };
        area = area.United(
            {ClampInt(std::floor(across(drawn.Left) - slackX)), ClampInt(std::floor(down(drawn.Top) - slackY)),
             ClampInt(std::ceil(across(drawn.Right) + slackX)), ClampInt(std::ceil(down(drawn.Bottom) + slackY))});
    } else if (object.DrawnRect != kNothingDrawn) {
        area = area.United(WithLastPixel(object.DrawnRect));
    }
    const bool heads = object.BeginShape != iesNone || object.EndShape != iesNone;
    const double headReach =
        heads ? std::max(object.ShapeWidth, object.ShapeHeight) * std::max(mapping.ZoomX(), mapping.ZoomY()) : 0;
    const int shadowReach = object.SoftShadow.Enabled ? IEObjectSoftShadowMargin(ShadowOf(object, mapping.Factor)) : 0;
    // A pen may reach beyond the corners by its width at a zoom of no whole number, and merging reads a pen's width
    // beyond the drawing again.
    const double reach =
        std::min(headReach, 1e9) + 2 * mapping.GetZoomedPenWidth(object) + shadowReach + 2 * mapping.Factor;
    return Grown(area, static_cast<std::int64_t>(reach)).Intersected(bounds);
}

void ObjectLayer::RememberDrawing(int hobj, const TIEVObjRecord& object, const ObjectPaintOptions& options) {
    const ObjectMapping& mapping = options.Mapping;
    // The object is compared only where it may leave its box; else a copy would double its points and its text.
    TIEVObjRecord then = MayLeaveItsBox(object) ? AtOrigin(object) : TIEVObjRecord();
    lastDrawings_.insert_or_assign(hobj, LastDrawing{.Drawn = object.DrawnRect,
                                                     .Box = WithLastPixel(mapping.Corners(object)),
                                                     .ZoomX = mapping.ZoomX(),
                                                     .ZoomY = mapping.ZoomY(),
                                                     .Factor = mapping.Factor,
                                                     .Measures = options.Measures,
                                                     .Object = std::move(then)});
}

TRect ObjectLayer::ResizeBuffer(QSize size) {
    if (BoundsOf(objBuffer_).Size() != size) {
        objBuffer_.FreeImage();
        objBuffer_.SetLocation(ieTBitmap);
        objBuffer_.AllocateOrThrow(size.width(), size.height(), ie24RGB);
        objBuffer_.GetAlphaChannel()->SetLocation(ieTBitmap);
    }
    return BoundsOf(objBuffer_);
}

// The pen's colour under the object keeps its smoothed edges from taking on any other.
void ObjectLayer::PrepareBuffer(const TIEVObjRecord& object, TBitmap& destination, const ObjectMapping& mapping,
                                const TRect& area) {
    TIEBitmap& alpha = *objBuffer_.GetAlphaChannel();
    alpha.Full = false;
    if (area.IsEmpty()) return;
    objBuffer_.FillRect(area.Left, area.Top, area.Right - 1, area.Bottom - 1, ColorToRGB(object.PenColor));
    alpha.FillRect(area.Left, area.Top, area.Right - 1, area.Bottom - 1, 0);

    // A highlighter works on what lies under it.
    const TRect under = WithLastPixel(mapping.Corners(object)).Intersected(BoundsOf(objBuffer_));
    if (!object.BoxHighlight || under.IsEmpty()) return;
    const TRect source = Reduced(under, mapping.Factor);
    objBuffer_.GetCanvas().CopyRect(Scaled(source, mapping.Factor), destination.GetCanvas(), source);
}

// The colours are exchanged in the record itself, so that a handler that draws with them draws coverage too.
void ObjectLayer::DrawAlphaPass(ObjectStore& objects, int hobj, const ObjectPaintOptions& options) {
    const std::uint8_t level = ClampByte(objects[hobj].Transparency);
    std::array<TColor, 4> colors{};
    colors.fill(MakeColor(level, level, level));
    SwapColors(objects.GetObjRecord(hobj), colors);
    const ScopeExit restore([&] { SwapColors(objects.GetObjRecord(hobj), colors); });
    Draw(objects, hobj, {objBuffer_.GetAlphaChannel()->GetTBitmap(), &objBuffer_, true}, options);
}

void ObjectLayer::MergeBuffer(const TIEVObjRecord& object, TBitmap& destination, int factor) {
    const TRect bounds = BoundsOf(objBuffer_);
    TRect dirty = DirtyArea(object, bounds);
    if (dirty.IsEmpty()) return;
    if (object.SoftShadow.Enabled) {
        const int margin = IEObjectSoftShadow(objBuffer_, dirty.Left, dirty.Top, dirty.Right - 1, dirty.Bottom - 1,
                                              ShadowOf(object, factor));
        dirty = dirty.Inflated(margin, margin).Intersected(bounds);
    }
    const TRect to = Reduced(dirty, factor);
    objBuffer_.GetAlphaChannel()->Full = false;
    objBuffer_.RenderToTBitmap(destination, PixelArea::Of(to), PixelArea::Of(Scaled(to, factor)), 255,
                               factor > 1 ? rfTriangle : rfNone);
}

void DrawObjectsOntoImage(ObjectStore& objects, TIEBitmap& image, bool antialias) {
    const ObjectPaintOptions options{.Measures = {IEDefaultDpiX, IEDefaultDpiY, objects.UnitScale},
                                     .Supersample = antialias};
    ObjectLayer().DrawObjectsToImage(objects, iehAll, image, options);
}

}  // namespace qm
