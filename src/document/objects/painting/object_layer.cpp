#include "document/objects/painting/object_layer.h"

#include <algorithm>
#include <array>

#include "document/objects/object_geometry.h"
#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/filter/soft_shadow.h"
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

}  // namespace

void ObjectLayer::DrawObjectsToBitmap(ObjectStore& objects, int hobj, TBitmap& destination,
                                      const ObjectPaintOptions& options) {
    if (destination.IsEmpty()) return;
    std::optional<ObjectPaintOptions> supersampled;
    if (options.Supersample && !IEGdiplusEnabled()) supersampled.emplace(options).Mapping.Factor = kSupersampling;

    // The list is a copy, since a handler may add or remove objects.
    for (const int each : hobj == iehAll ? objects.DrawOrder() : std::vector{hobj}) {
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

void ObjectLayer::DrawThroughBuffer(ObjectStore& objects, int hobj, TBitmap& destination,
                                    const ObjectPaintOptions& options) {
    PrepareBuffer(objects[hobj], destination, options.Mapping);
    if (!Draw(objects, hobj, {objBuffer_.GetTBitmap(), &objBuffer_}, options)) return;
    const bool wroteOwnAlpha = objects[hobj].Kind == iokBitmap && objects.PictureOf(objects[hobj]);
    if (!wroteOwnAlpha) DrawAlphaPass(objects, hobj, options);
    const TIEVObjRecord* object = objects.GetObjRecord(hobj);
    if (object && object->DrawnRect != kNothingDrawn) MergeBuffer(*object, destination, options.Mapping.Factor);
}

// The pen's colour under the object keeps its smoothed edges from taking on any other.
void ObjectLayer::PrepareBuffer(const TIEVObjRecord& object, TBitmap& destination, const ObjectMapping& mapping) {
    const QSize size = destination.GetSize() * mapping.Factor;
    if (BoundsOf(objBuffer_).Size() != size) {
        objBuffer_.FreeImage();
        objBuffer_.SetLocation(ieTBitmap);
        objBuffer_.AllocateOrThrow(size.width(), size.height(), ie24RGB);
        objBuffer_.GetAlphaChannel()->SetLocation(ieTBitmap);
    }
    objBuffer_.Fill(ColorToRGB(object.PenColor));
    objBuffer_.GetAlphaChannel()->Fill(0);
    objBuffer_.GetAlphaChannel()->Full = false;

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
    const int pen = std::max(object.DrawnPenWidth, 1);
    TRect dirty = WithLastPixel(object.DrawnRect).Inflated(pen, pen).Intersected(bounds);
    if (dirty.IsEmpty()) return;
    if (const TIEVSoftShadow& shadow = object.SoftShadow; shadow.Enabled) {
        const int margin = IEObjectSoftShadow(objBuffer_, dirty.Left, dirty.Top, dirty.Right - 1, dirty.Bottom - 1,
                                              {shadow.Radius * factor, QPoint(shadow.OffsetX, shadow.OffsetY) * factor,
                                               shadow.ShadowColor, shadow.Intensity});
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
