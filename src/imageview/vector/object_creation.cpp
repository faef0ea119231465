// The gestures that make objects: one drag for most kinds, several presses for polylines and angles.
#include <cstdlib>

#include "imagecore/geometry/angles.h"
#include "imagecore/geometry/rectangles.h"
#include "imageview/vector/lumivex_vect.h"
#include "imageview/vector/measure_hint.h"
#include "imageview/vector/object_gestures.h"
#include "platform/arithmetic.h"

namespace qm {

// The object is in the store from its first point on.
void ObjectGestures::StartBuilding(TIEVObjKind kind) {
    Objects().TemplateObject.Kind = kind;
    TIEVObjRecord object = Objects().TemplateObject;
    object.SetRect(TIEVObjRecord::kNoExtent);
    object.PolyPoints.clear();
    if (kind == iokAngle) object.AnglePoints.fill({TIEVObjRecord::kUnplaced, TIEVObjRecord::kUnplaced});
    building_ = Objects().AddObjectFromRecord(object);
    creatingKind_ = kind;
    objectsChanged_ = true;
}

void ObjectGestures::FinishBuilding() {
    const int hobj = building_;
    creatingKind_ = iokNone;
    pressed_ = false;
    Objects().TemplateObject.SetRect(Objects()[hobj].Rect());
    view_.SelectObjectNotify(hobj);
    view_.VectorialChanged();
    view_.NewObject(hobj);
}

// An unfinished angle has kept a rectangle that covers everything, to stay in view wherever its next point goes.
void ObjectGestures::AbandonBuilding() {
    if (creatingKind_ != iokAngle || !Objects().IsLive(building_)) return;
    TIEVObjRecord& angle = Objects()[building_];
    TRect box = TIEVObjRecord::kNoExtent;
    for (const QPoint point : std::span(angle.AnglePoints).first(GetAnglePointCount(angle))) IEExtendRect(box, point);
    angle.SetRect(box);
}

// Ctrl snaps the line from the last point.
QPoint ObjectGestures::NextBuildPoint(const PointerEvent& event) const {
    QPoint next = LimitToImage(event.Pos);
    if (!event.Ctrl() || !Objects().IsLive(building_)) return next;
    const TIEVObjRecord& object = Objects()[building_];
    const auto placed = creatingKind_ == iokAngle ? std::span(object.AnglePoints).first(GetAnglePointCount(object))
                                                  : std::span(object.PolyPoints);
    if (!placed.empty()) IESnapLineAngle(view_.GetViewport().BitmapToScreen(placed.back()), next);
    return next;
}

void ObjectGestures::PressAngle(const PointerEvent& event) {
    const bool first = creatingKind_ != iokAngle || !Objects().IsLive(building_);
    if (first) StartBuilding(iokAngle);
    press_ = rubberEnd_ = NextBuildPoint(event);
    TIEVObjRecord& angle = Objects()[building_];
    const std::size_t placed = GetAnglePointCount(angle);
    angle.AnglePoints.at(placed) = ToBitmap(press_);
    view_.RepaintObjects();
    if (first) view_.ClearSelection();
    if (placed + 1 < std::tuple_size_v<TIEVObjRecord::Angle>) return;
    angle.SetRect(GetAngleBox(angle.AnglePoints));
    FinishBuilding();
}

void ObjectGestures::PressPolyline(const PointerEvent& event) {
    const bool first = creatingKind_ != iokPolyline || !Objects().IsLive(building_);
    if (first) StartBuilding(iokPolyline);
    press_ = rubberEnd_ = NextBuildPoint(event);
    view_.AddPolylinePoint(building_, ToBitmap(press_));
    if (first) {
        view_.ClearSelection();
    } else if (event.DoubleClick) {
        FinishBuilding();
    }
}

void ObjectGestures::DragNewObject(const PointerEvent& event) {
    if (!IsBuilding() && !Objects().TemplateObject.ObjFlags.Has(ievsSizeable)) {
        press_ = rubberEnd_ = LimitToImage(event.Pos);
        return;
    }
    view_.AutoScroll();
    ShowRubberTo(ConstrainedEnd(event));
    if (creatingKind_ == iokPolyline && Objects().IsLive(building_))
        view_.AddPolylinePoint(building_, ToBitmap(rubberEnd_));
    if (InMode(mivDragLength)) view_.measureHint_->Visible = true;
}

// Ctrl snaps a line and squares a shape; Alt gives a picture its own proportions.
QPoint ObjectGestures::ConstrainedEnd(const PointerEvent& event) const {
    QPoint end = InMode(mivDragLength) ? event.Pos : LimitToImage(event.Pos);
    const QPoint offset = end - press_;
    const TIEVObjRecord& pattern = Objects().TemplateObject;
    switch (creatingKind_) {
        case iokLine:
        case iokLineLabel:
        case iokRuler:
            if (event.Ctrl()) IESnapLineAngle(press_, end);
            return end;
        case iokBox:
        case iokEllipse:
        case iokExtension: {
            const int side = std::abs(offset.x()) > std::abs(offset.y()) ? offset.x() : offset.y();
            return event.Ctrl() ? press_ + QPoint(side, side) : end;
        }
        case iokBitmap: {
            const TIEBitmap* picture = Objects().PictureOf(pattern);
            if (!picture || picture->IsEmpty() || !(event.Alt() || pattern.AspectRatio)) return end;
            const double ratio = static_cast<double>(picture->GetHeight()) / picture->GetWidth();
            return {end.x(), Trunc(ratio * offset.x() + press_.y())};
        }
        case iokAngle: return NextBuildPoint(event);
        default: return end;
    }
}

// After a click the template keeps its size.
void ObjectGestures::AddDraggedObject() {
    TIEVObjRecord& pattern = Objects().TemplateObject;
    const QPoint start = ToBitmap(press_);
    const QPoint end = rubberEnd_ == press_ ? start + pattern.End() - pattern.Start() : ToBitmap(rubberEnd_);
    pattern.SetRect({start.x(), start.y(), end.x(), end.y()});
    pattern.Kind = std::exchange(creatingKind_, iokNone);

    view_.VectorialChangedOnce();
    const int hobj = Objects().AddObjectFromRecord(pattern);
    objectsChanged_ = true;
    view_.ClearSelection();
    view_.NewObject(hobj);
    if (!Objects().IsLive(hobj)) return;
    view_.AddSelObject(hobj);
    view_.ActivateTextEdit(hobj);
    if (!view_.IsEditingText()) view_.VectorialChanged();
}

double ObjectGestures::DraggedLength() const {
    const MeasureFactors factors = view_.ComputeMeasureFactors(view_.GetMUnit());
    const Viewport& viewport = view_.GetViewport();
    const QPoint offset = rubberEnd_ - press_;
    return MeasureFactors{factors.X * viewport.X.InvZoomRatio(), factors.Y * viewport.Y.InvZoomRatio()}.Length(
        {std::abs(offset.x()) + 1, std::abs(offset.y()) + 1});
}

void ObjectGestures::EndDragLength() {
    const double length = DraggedLength();
    Cancel();
    Fire(view_.OnDragLenEnd, length);
}

}  // namespace qm
