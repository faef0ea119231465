// The mouse in a vector view: it creates objects, selects, moves and resizes them, and edits the points of polylines.
#pragma once

#include <QPoint>
#include <memory>
#include <utility>

#include "document/objects/object_geometry.h"
#include "imageview/gestures/pointer_event.h"
#include "imageview/vector/vect_interact.h"

namespace qm {

class ObjectStore;
class TCanvas;
class TLumivexVect;

// Positions are in client pixels. Every event of the view may cancel the gesture or remove its objects.
class ObjectGestures {
public:
    explicit ObjectGestures(TLumivexVect& view) : view_(view) {}

    // Of the left button.
    void Press(const PointerEvent& event);
    // True once after a double click, so that the jerk of the hand drags nothing.
    bool SkipsMove() { return std::exchange(skipNextMove_, false); }
    void Move(const PointerEvent& event);
    void Release(const PointerEvent& event);
    void Cancel();
    // The picture has scrolled under the gesture.
    void Shift(QPoint shift);
    // The undo snapshot of the press is to stay.
    void NoteObjectsChanged() { objectsChanged_ = true; }

    bool IsDraggingObjects() const { return activeGrip_ != ievgNone || polyPointIndex_ >= 0; }
    // From the press to the pointer, both included, in the view's unit.
    double DraggedLength() const;
    void PaintRubberShape(TCanvas& canvas) const;

private:
    ObjectStore& Objects() const;
    bool InMode(TIEVMouseInteractItem mode) const;
    // A polyline or an angle, which takes several presses.
    bool IsBuilding() const { return creatingKind_ == iokPolyline || creatingKind_ == iokAngle; }
    QPoint LimitToImage(QPoint position) const;
    QPoint ToBitmap(QPoint position) const;
    std::shared_ptr<TIEVExtensionObject> ExtensionAt(QPoint position) const;
    void TrackExtension(const PointerEvent& event);
    void Hover(const PointerEvent& event);
    void ShowRubberTo(QPoint end);

    // Creating: object_creation.cpp
    void StartBuilding(TIEVObjKind kind);
    void FinishBuilding();
    void AbandonBuilding();
    QPoint NextBuildPoint(const PointerEvent& event) const;
    void PressAngle(const PointerEvent& event);
    void PressPolyline(const PointerEvent& event);
    void DragNewObject(const PointerEvent& event);
    QPoint ConstrainedEnd(const PointerEvent& event) const;
    void AddDraggedObject();
    void EndDragLength();

    // Editing: object_editing.cpp
    void PressObjects(const PointerEvent& event);
    void DoubleClickObjects(const PointerEvent& event);
    void PressPolylinePoints();
    void SelectOnClick(const PointerEvent& event, bool atPress);
    void DeselectOthers(int kept);
    QPoint DragOffset(const PointerEvent& event) const;
    QPoint SnappedOffset(QPoint offset) const;
    void DragGrip(const PointerEvent& event);
    void DragPolylinePoint(const PointerEvent& event);
    void DragRubberBand(const PointerEvent& event);
    // A grip dragged over the other side turns a box inside out.
    void OrderDraggedCorners();
    void ReleaseObjects(const PointerEvent& event);
    void ReleasePolylinePoints(const PointerEvent& event);
    void ShowEditingCursor(const PointerEvent& event);

    TLumivexVect& view_;

    bool pressed_ = false;
    QPoint pressRaw_;
    QPoint press_;  // limited to the picture, and moving with it, as does rubberEnd_
    QPoint rubberEnd_;
    bool moved_ = false;  // since the press
    bool skipNextMove_ = false;

    TIEVObjKind creatingKind_ = iokNone;
    int building_ = iehNone;

    TIEVGrip activeGrip_ = ievgNone;
    int polyPointIndex_ = -1;
    int polySegmentIndex_ = -1;
    bool rubberBand_ = false;
    QPoint moveAccum_;             // bitmap pixels that this drag has applied so far
    bool deferredSelect_ = false;  // the press hit a selected object, which a drag moves with the others

    bool objectsChanged_ = false;
    bool undoSavedAtPress_ = false;
    std::weak_ptr<TIEVExtensionObject> hoverExtension_;
};

}  // namespace qm
