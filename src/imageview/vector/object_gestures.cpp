// Hands each mouse event to the gesture that the mode and the state ask for.
#include "imageview/vector/object_gestures.h"

#include <algorithm>

#include "imageview/vector/lumivex_vect.h"
#include "imageview/vector/measure_hint.h"

namespace qm {

ObjectStore& ObjectGestures::Objects() const {
    return view_.Objects();
}

bool ObjectGestures::InMode(TIEVMouseInteractItem mode) const {
    return view_.GetMouseInteractVt().Has(mode);
}

QPoint ObjectGestures::LimitToImage(QPoint position) const {
    const TRect image = view_.GetViewport().ImageRect();
    return {std::max(image.Left, std::min(position.x(), image.Right - 1)),
            std::max(image.Top, std::min(position.y(), image.Bottom - 1))};
}

QPoint ObjectGestures::ToBitmap(QPoint position) const {
    return view_.GetViewport().ScreenToBitmap(position);
}

void ObjectGestures::Press(const PointerEvent& event) {
    skipNextMove_ = event.DoubleClick;
    view_.DeactivateTextEdit();
    pressed_ = true;
    pressRaw_ = event.Pos;
    press_ = rubberEnd_ = LimitToImage(event.Pos);
    moved_ = false;
    moveAccum_ = {};
    polyPointIndex_ = polySegmentIndex_ = -1;
    undoSavedAtPress_ = false;
    if (!IsBuilding()) {
        objectsChanged_ = false;
        undoSavedAtPress_ = view_.SaveTentativeUndo();
        creatingKind_ = DraggedKind(view_.GetMouseInteractVt());
    }

    if (InMode(mivNewAngle)) {
        if (!event.DoubleClick) PressAngle(event);
    } else if (InMode(mivNewPolyline)) {
        PressPolyline(event);
    } else if (InMode(mivEditPolylinePoints)) {
        PressPolylinePoints();
    } else if (InMode(mivEditObjects)) {
        event.DoubleClick ? DoubleClickObjects(event) : PressObjects(event);
        if (const auto extension = ExtensionAt(event.Pos))
            extension->MouseDown(event.Button, event.Modifiers, event.Pos);
    }
}

void ObjectGestures::Move(const PointerEvent& event) {
    if (!pressed_ || !event.IsDrag()) {
        Hover(event);
    } else if (moved_ || event.Pos != pressRaw_) {
        moved_ = true;
        if (creatingKind_ != iokNone) {
            DragNewObject(event);
        } else if (activeGrip_ != ievgNone) {
            DragGrip(event);
        } else if (polyPointIndex_ >= 0) {
            DragPolylinePoint(event);
        } else if (InMode(mivEditObjects) && !view_.IsEditingText()) {
            DragRubberBand(event);
        }
    }
    if (creatingKind_ == iokNone) TrackExtension(event);
}

void ObjectGestures::Hover(const PointerEvent& event) {
    if (IsBuilding()) {
        ShowRubberTo(NextBuildPoint(event));
    } else if (view_.OnObjectOver) {
        const int hobj = view_.FindObjectAt(event.Pos.x(), event.Pos.y()).Handle;
        if (hobj >= 0) view_.ObjectOver(hobj);
    }
    ShowEditingCursor(event);
}

void ObjectGestures::Release(const PointerEvent& event) {
    skipNextMove_ = event.DoubleClick;
    if (event.IsLeft() && std::exchange(pressed_, false) && !IsBuilding() && !view_.IsEditingText()) {
        if (creatingKind_ == iokNone) {
            ReleaseObjects(event);
        } else if (event.Pos != pressRaw_ || !InMode(mivNoClickCreate)) {
            InMode(mivDragLength) ? EndDragLength() : AddDraggedObject();
        }
        Cancel();
    }
    if (event.IsLeft() && std::exchange(undoSavedAtPress_, false)) {
        objectsChanged_ || view_.IsEditingText() ? view_.KeepTentativeUndo() : view_.DropTentativeUndo();
    }
    if (const auto extension = ExtensionAt(event.Pos)) extension->MouseUp(event.Button, event.Modifiers, event.Pos);
}

void ObjectGestures::Cancel() {
    if (IsBuilding()) AbandonBuilding();
    if (activeGrip_ != ievgNone) OrderDraggedCorners();
    if (IsDraggingObjects()) view_.RepaintObjects();
    view_.measureHint_->Visible = view_.GetMouseInteractVt().HasAny(kMeasuringModes);
    creatingKind_ = iokNone;
    activeGrip_ = ievgNone;
    polyPointIndex_ = polySegmentIndex_ = -1;
    rubberBand_ = false;
    view_.viewport()->update();
}

void ObjectGestures::Shift(QPoint shift) {
    press_ -= shift;
    rubberEnd_ -= shift;
}

std::shared_ptr<TIEVExtensionObject> ObjectGestures::ExtensionAt(QPoint position) const {
    // This runs at every move, and few documents have an extension object to search for.
    const auto isExtension = [&](int hobj) { return Objects()[hobj].Extension != nullptr; };
    if (std::ranges::none_of(Objects().DrawOrder(), isExtension)) return nullptr;
    const ObjectHit hit = view_.FindObjectAt(position.x(), position.y());
    return hit.IsOnObject() ? Objects()[hit.Handle].Extension : nullptr;
}

void ObjectGestures::TrackExtension(const PointerEvent& event) {
    const auto current = ExtensionAt(event.Pos);
    if (const auto previous = std::exchange(hoverExtension_, current).lock(); previous != current) {
        if (previous) previous->MouseLeave();
        if (current) current->MouseEnter();
    }
    if (current) current->MouseMove(event.Modifiers, event.Pos);
}

void ObjectGestures::ShowRubberTo(QPoint end) {
    rubberEnd_ = end;
    view_.viewport()->update();
}

void ObjectGestures::PaintRubberShape(TCanvas& canvas) const {
    const auto corners = [&](QPoint start) { return TRect{start.x(), start.y(), rubberEnd_.x(), rubberEnd_.y()}; };
    if (IsBuilding()) {
        if (!Objects().IsLive(building_)) return;
        if (creatingKind_ == iokAngle) return view_.DrawObjRubberAngle(canvas, building_, rubberEnd_);
        const auto& points = Objects()[building_].PolyPoints;
        if (!points.empty())
            view_.DrawObjRubberLine(canvas, corners(view_.GetViewport().BitmapToScreen(points.back())));
        return;
    }
    if (rubberEnd_ == press_ || (creatingKind_ == iokNone && !rubberBand_)) return;
    switch (creatingKind_) {
        case iokLine:
        case iokLineLabel: return view_.DrawObjRubberLine(canvas, corners(press_));
        case iokEllipse: return view_.DrawObjRubberEllipse(canvas, corners(press_));
        case iokRuler: return view_.DrawObjRubberRuler(canvas, corners(press_));
        default: return view_.DrawObjRubberBox(canvas, corners(press_));
    }
}

}  // namespace qm
