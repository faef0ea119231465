#include "document/objects/object_grips.h"

#include <QPainter>
#include <algorithm>

#include "document/objects/hit_test.h"
#include "imagecore/canvas/antialiased_canvas.h"
#include "imagecore/geometry/rectangles.h"
#include "platform/graphics/canvas.h"

namespace qm {
namespace {

constexpr int kGripAlpha = 180;

struct PlacedGrip {
    TIEVGrip Grip;
    QPoint Center;
};

// Where grips overlap, the earlier one wins. None for an object that is out of view.
std::vector<PlacedGrip> GripsOf(const TIEVObjRecord& object, const ObjectMapping& mapping) {
    const TRect corners = mapping.Corners(object);
    if (!mapping.IsInView(corners)) return {};
    if (object.Kind == iokAngle) {
        return {{ievgAngleStart, mapping.ToTarget(object.AnglePoints[0])},
                {ievgAngleVertex, mapping.ToTarget(object.AnglePoints[1])},
                {ievgAngleEnd, mapping.ToTarget(object.AnglePoints[2])}};
    }
    const auto [x1, y1, x2, y2] = corners;
    if (object.IsStraightLine()) return {{ievgTopLeft, {x1, y1}}, {ievgBottomRight, {x2, y2}}};
    const int midX = (x1 + x2) / 2;
    const int midY = (y1 + y2) / 2;
    return {{ievgTopRight, {x2, y1}}, {ievgBottomLeft, {x1, y2}}, {ievgLeft, {x1, midY}},  {ievgRight, {x2, midY}},
            {ievgTop, {midX, y1}},    {ievgBottom, {midX, y2}},   {ievgTopLeft, {x1, y1}}, {ievgBottomRight, {x2, y2}}};
}

TRect SquareAround(QPoint center, int halfSide) {
    return TRect::Sized(center.x(), center.y(), 0, 0).Inflated(halfSide, halfSide);
}

}  // namespace

void ObjectGrips::SetObjGripImage(const QImage& image) {
    image_ = image;
    if (!image.isNull()) GripSize = std::max(image.width(), image.height()) / 2;
}

bool ObjectGrips::IsOverGrip(QPoint grip, QPoint position) const {
    return SquareAround(grip, GripSize).Contains(position);
}

TIEVGrip ObjectGrips::GripOfObject(const ObjectStore& objects, const TIEVObjRecord& object,
                                   const ObjectMapping& mapping, QPoint position) const {
    const auto grips = GripsOf(object, mapping);
    if (grips.empty()) return ievgNone;
    const QPoint point = mapping.ToBitmap(position);
    if (object.Kind == iokLineLabel && IEPointInRect(point, object.LabelRect)) return ievgBottomRight;
    for (const auto& [grip, center] : grips) {
        if (IsOverGrip(center, position)) return grip;
    }
    return ObjectDistance(objects, object, point) < 1 ? ievgMove : ievgNone;
}

TIEVGrip ObjectGrips::FindGripAt(const ObjectStore& objects, const ObjectMapping& mapping, QPoint position) const {
    for (const int hobj : objects.SelObjects()) {
        const TIEVGrip grip = GripOfObject(objects, objects[hobj], mapping, position);
        if (grip != ievgNone) return objects[hobj].ObjFlags.Has(ievsSizeable) ? grip : ievgMove;
    }
    return ievgNone;
}

void ObjectGrips::DrawGrip(TCanvas& canvas, QPoint center) const {
    if (!image_.isNull()) {
        const QPoint corner = center - QPoint(image_.width() / 2, image_.height() / 2);
        canvas.Blit(TRect::From(QRect(corner, image_.size())), image_, TRect::From(image_.rect()));
        return;
    }
    canvas.Pen = GripPen;
    canvas.Brush = GripBrush;
    TIECanvas smooth(canvas, true, true);
    smooth.Pen.SetTransparency(kGripAlpha);
    smooth.Brush.SetTransparency(kGripAlpha);
    smooth.Ellipse(SquareAround(center, GripSize));
}

void ObjectGrips::DrawSelectionGrips(TCanvas& canvas, const ObjectStore& objects, const ObjectMapping& mapping) const {
    for (const int hobj : objects.SelObjects()) {
        if (!objects[hobj].ObjFlags.Has(ievsSelectable)) continue;
        for (const PlacedGrip& grip : GripsOf(objects[hobj], mapping)) DrawGrip(canvas, grip.Center);
    }
}

void ObjectGrips::DrawPolylinePointMarks(TCanvas& canvas, const ObjectStore& objects, const ObjectMapping& mapping) {
    const int hobj = SoleSelectedPolyline(objects);
    if (hobj == iehNone) return;
    canvas.Pen = {};
    canvas.Brush = {.Color = clRed};
    for (const QPoint point : mapping.PolyDrawPoints(objects[hobj])) canvas.Ellipse(SquareAround(point, 3));
}

}  // namespace qm
