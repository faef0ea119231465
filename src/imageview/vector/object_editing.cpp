// The gestures that work on existing objects: selecting, moving, resizing, and editing a polyline's points.
#include "document/objects/polyline_points.h"
#include "imagecore/geometry/angles.h"
#include "imageview/vector/lumivex_vect.h"
#include "imageview/vector/object_gestures.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

TCursor CursorOf(TIEVGrip grip) {
    switch (grip) {
        case ievgMove: return crIEMove;
        case ievgTopLeft:
        case ievgBottomRight: return crIESizeNWSE;
        case ievgLeft:
        case ievgRight: return crIESizeWE;
        case ievgTop:
        case ievgBottom: return crIESizeNS;
        default: return crIESizeNESW;
    }
}

}  // namespace

void ObjectGestures::PressObjects(const PointerEvent& event) {
    const auto gripUnderPointer = [&] { return view_.FindGripAt(Objects(), view_.ScreenMapping(), event.Pos); };
    deferredSelect_ = false;
    const TIEVGrip grip = gripUnderPointer();
    if ((grip == ievgNone || grip == ievgMove) && view_.SelectOnMouseDown) SelectOnClick(event, true);
    activeGrip_ = gripUnderPointer();
    for (const int hobj : Objects().SelObjects()) Objects()[hobj].DragStartRect = Objects()[hobj].Rect();
}

void ObjectGestures::DoubleClickObjects(const PointerEvent& event) {
    deferredSelect_ = false;
    const ObjectHit hit = view_.FindNearestObject(ToBitmap(event.Pos), true);
    const int hobj = hit.Handle;
    if (hobj >= 0) view_.ObjectDblClick(hobj);
    if (!hit.IsOnObject() || !Objects().IsLive(hobj) || !Objects()[hobj].IsEditedInPlace()) return;
    const bool wasSelected = view_.IsSelObject(hobj);
    DeselectOthers(hobj);
    if (!wasSelected) view_.UserSelectObject(hobj);
    view_.ActivateTextEdit(hobj);
}

// Leaves `kept` selected alone, or nothing for iehNone.
void ObjectGestures::DeselectOthers(int kept) {
    for (const int hobj : std::vector(Objects().SelObjects())) {
        if (hobj != kept) view_.UserDeselectObject(hobj);
    }
    view_.ClearSelection();
    if (Objects().IsLive(kept)) view_.AddSelObject(kept);
}

void ObjectGestures::SelectOnClick(const PointerEvent& event, bool atPress) {
    const int hobj = view_.FindNearestObject(ToBitmap(event.Pos), true).Handle;
    const bool selected = hobj >= 0 && view_.IsSelObject(hobj);
    deferredSelect_ = selected && atPress;
    if (deferredSelect_) return;

    if (!event.Shift()) {
        DeselectOthers(hobj >= 0 ? hobj : iehNone);
    } else if (selected) {
        view_.UserDeselectObject(hobj);
        view_.UnSelObject(hobj);
    } else if (hobj >= 0) {
        view_.AddSelObject(hobj);
    }
    if (hobj >= 0 && !selected) view_.UserSelectObject(hobj);
}

// From the press to the pointer, in bitmap pixels.
QPoint ObjectGestures::DragOffset(const PointerEvent& event) const {
    const Viewport& viewport = view_.GetViewport();
    const QPoint offset = LimitToImage(event.Pos) - press_;
    return {Trunc(offset.x() * viewport.X.InvZoomRatio()), Trunc(offset.y() * viewport.Y.InvZoomRatio())};
}

// The offset that leaves a line which is dragged by one end horizontal, vertical or diagonal.
QPoint ObjectGestures::SnappedOffset(QPoint offset) const {
    if (Objects().SelObjects().empty() || (activeGrip_ != ievgTopLeft && activeGrip_ != ievgBottomRight)) return offset;
    const TIEVObjRecord& line = Objects()[Objects().SelObjects().front()];
    if (!line.IsStraightLine()) return offset;
    QPoint held = line.DragStartRect.TopLeft();
    QPoint anchor(line.DragStartRect.Right, line.DragStartRect.Bottom);
    if (activeGrip_ == ievgBottomRight) std::swap(held, anchor);
    QPoint end = held + offset;
    IESnapLineAngle(anchor, end);
    return end - held;
}

void ObjectGestures::DragGrip(const PointerEvent& event) {
    objectsChanged_ = true;
    view_.VectorialChangedOnce();
    view_.AutoScroll();
    const QPoint offset = event.Ctrl() ? SnappedOffset(DragOffset(event)) : DragOffset(event);
    QPoint step = offset - std::exchange(moveAccum_, offset);
    for (const int hobj : std::vector(Objects().SelObjects())) {
        view_.ObjectMoveResize(hobj, activeGrip_, step);
        if (activeGrip_ == ievgNone) return;
        TIEVObjRecord& object = Objects()[hobj];
        if (object.ObjFlags.Has(ievsSizeable)) {
            ResizeObjectByGrip(object, activeGrip_, step, event.Alt() || object.AspectRatio);
        }
        if (object.ObjFlags.Has(ievsMoveable) && activeGrip_ == ievgMove) MoveObjectBy(object, step);
    }
    view_.RepaintDraggedObjects();
}

void ObjectGestures::DragRubberBand(const PointerEvent& event) {
    view_.AutoScroll();
    rubberBand_ = true;
    ShowRubberTo(LimitToImage(event.Pos));
    const std::vector<int> before = Objects().SelObjects();
    const QPoint start = ToBitmap(press_);
    const QPoint end = ToBitmap(rubberEnd_);
    if (!event.Shift()) Objects().ClearSelection();
    Objects().SelectObjectsInRect(iehAll, TRect{start.x(), start.y(), end.x(), end.y()}.Ordered());
    if (Objects().SelObjects() != before) view_.RepaintObjects();
    Fire(view_.OnSelectObject);
}

// Of all objects, as a command may have changed the selection while the button was down; a stream read back keeps
// them in order too.
void ObjectGestures::OrderDraggedCorners() {
    for (const int hobj : Objects().DrawOrder()) {
        if (!Objects()[hobj].HasDirection()) OrderCorners(Objects()[hobj]);
    }
}

void ObjectGestures::ReleaseObjects(const PointerEvent& event) {
    if (activeGrip_ != ievgNone && (moved_ || activeGrip_ != ievgMove)) {
        OrderDraggedCorners();
        view_.VectorialChanged();
    } else if (polyPointIndex_ >= 0 || polySegmentIndex_ >= 0) {
        ReleasePolylinePoints(event);
    } else if (!rubberBand_ && (InMode(mivEditObjects) || InMode(mivEditPolylinePoints))) {
        if (!view_.SelectOnMouseDown || deferredSelect_) SelectOnClick(event, false);
    }
    deferredSelect_ = false;
    if (!InMode(mivEditObjects)) return;
    const int hobj = view_.FindObjectAt(event.Pos.x(), event.Pos.y()).Handle;
    if (hobj >= 0) view_.ObjectClick(hobj);
}

void ObjectGestures::PressPolylinePoints() {
    polyPointIndex_ = FindPolylinePointAt(Objects(), view_.ScreenMapping(), press_);
    if (polyPointIndex_ < 0) polySegmentIndex_ = FindPolylineSegmentAt(Objects(), view_.ScreenMapping(), press_);
}

void ObjectGestures::DragPolylinePoint(const PointerEvent& event) {
    const int hobj = SoleSelectedPolyline(Objects());
    if (hobj == iehNone) return;
    const QPoint offset = DragOffset(event);
    MovePolylinePoint(Objects()[hobj], polyPointIndex_, offset - std::exchange(moveAccum_, offset));
    objectsChanged_ = true;
    view_.RepaintDraggedObjects();
}

void ObjectGestures::ReleasePolylinePoints(const PointerEvent& event) {
    const int hobj = SoleSelectedPolyline(Objects());
    if (hobj == iehNone) return;
    TIEVObjRecord& polyline = Objects()[hobj];
    if (polySegmentIndex_ >= 0) {
        InsertPolylinePoint(polyline, polySegmentIndex_ + 1, ToBitmap(LimitToImage(event.Pos)));
        objectsChanged_ = true;
    } else if (event.Ctrl() && RemovePolylinePoint(polyline, polyPointIndex_)) {
        objectsChanged_ = true;
    }
    view_.RepaintObjects();
    if (objectsChanged_) view_.VectorialChanged();
}

void ObjectGestures::ShowEditingCursor(const PointerEvent& event) {
    const ObjectMapping mapping = view_.ScreenMapping();
    if (InMode(mivEditObjects)) {
        const TIEVGrip grip = view_.FindGripAt(Objects(), mapping, event.Pos);
        grip == ievgNone ? view_.RestoreCursor() : view_.ApplyCursor(CursorOf(grip));
    } else if (InMode(mivEditPolylinePoints)) {
        if (FindPolylinePointAt(Objects(), mapping, event.Pos) >= 0) {
            view_.ApplyCursor(event.Ctrl() ? crIECrossMinus : crIEMove);
        } else if (FindPolylineSegmentAt(Objects(), mapping, event.Pos) >= 0) {
            view_.ApplyCursor(crIECrossPlus);
        } else {
            view_.RestoreCursor();
        }
    }
}

}  // namespace qm
