// The vector view's life, objects, selection, mouse modes and keys.
#include "imageview/vector/lumivex_vect.h"

#include <QKeyEvent>

#include "imageview/text/in_place_editor.h"
#include "imageview/vector/measure_hint.h"
#include "imageview/vector/object_gestures.h"

namespace qm {

TLumivexVect::TLumivexVect(QWidget* parent)
    : TLumivexView(parent),
      ObjectProperties(GetDocument().Objects),
      gestures_(std::make_unique<ObjectGestures>(*this)),
      measureHint_(std::make_unique<MeasureHint>(*this)) {
    Objects().Owner = this;
    dragTimer_.setInterval(50);
    connect(&dragTimer_, &QTimer::timeout, this, &TLumivexVect::DragTimerTick);
}

TLumivexVect::~TLumivexVect() = default;

void TLumivexVect::RemoveObject(int hobj) {
    hobj = Objects().Resolve(hobj);
    CancelInteraction();
    SaveObjUndoIfAuto();
    DropObject(hobj);
}

void TLumivexVect::DropObject(int hobj) {
    UnSelObject(hobj);
    Objects().RemoveObject(hobj);
    VectorialChanged();
    RepaintObjects();
}

void TLumivexVect::RemoveAllObjects() {
    CancelInteraction();
    SaveObjUndoIfAuto();
    Objects().RemoveAllObjects();
    ObjectsReplaced();
}

void TLumivexVect::ObjectsReplaced() {
    VectorialChanged();
    RepaintObjects();
}

void TLumivexVect::RotateObject(int hobj, TIERotateCenter center, double angle) {
    qm::RotateObject(Objects(), hobj, center, angle, {GetIEBitmap()->GetWidth(), GetIEBitmap()->GetHeight()});
    RepaintObjects();
}

int TLumivexVect::CopyObjectTo(int hobj, TLumivexVect& destination) const {
    const int copy = Objects().CopyObjectTo(hobj, destination.Objects());
    destination.RepaintObjects();
    return copy;
}

void TLumivexVect::CopyAllObjectsTo(TLumivexVect& destination) const {
    for (const int hobj : std::vector(Objects().DrawOrder())) Objects().CopyObjectTo(hobj, destination.Objects());
    destination.RepaintObjects();
}

void TLumivexVect::Assign(const TLumivexView* source) {
    if (source == this) return;
    TLumivexView::Assign(source);
    const auto* vect = dynamic_cast<const TLumivexVect*>(source);
    if (!source || vect) RemoveAllObjects();
    if (!vect) return;
    vect->CopyAllObjectsTo(*this);
    SetUnitScale(vect->GetUnitScale());
    ObjectsReplaced();
}

ObjectHit TLumivexVect::FindObjectAt(int x, int y) const {
    return FindNearestObject(GetViewport().ScreenToBitmap({x, y}), false);
}

ObjectHit TLumivexVect::FindNearestObject(QPoint point, bool selectableOnly) const {
    return qm::FindNearestObject(Objects(), GetViewport(), point, selectableOnly, MaxSelectionDistance);
}

int TLumivexVect::GetSelObject(int index) const {
    return index >= 0 && index < GetSelObjectsCount() ? Objects().SelObjects()[index] : 0;
}

void TLumivexVect::SelectObjectNotify(int hobj) {
    Objects().AddToSelection(hobj);
    RepaintObjects();
    Fire(OnSelectObject);
}

void TLumivexVect::ClearSelection() {
    Objects().ClearSelection();
    RepaintObjects();
    Fire(OnSelectObject);
}

void TLumivexVect::AddSelObject(int hobj) {
    if (!IsSelObject(hobj)) SelectObjectNotify(hobj);
}

void TLumivexVect::UnSelObject(int hobj) {
    if (!Objects().RemoveFromSelection(hobj)) return;
    RepaintObjects();
    Fire(OnSelectObject);
}

void TLumivexVect::SelAllObjects() {
    UnSelAllObjects();
    for (const int hobj : Objects().DrawOrder()) {
        if (!IsSelObject(hobj)) Objects().AddToSelection(hobj);
    }
    RepaintObjects();
    Fire(OnSelectObject);
}

void TLumivexVect::UnSelAllObjects() {
    ClearSelection();
}

void TLumivexVect::VectorialChanged() {
    gestures_->NoteObjectsChanged();
    changedOnceFired_ = false;
    Fire(OnVectorialChanged);
}

void TLumivexVect::VectorialChangedOnce() {
    if (std::exchange(changedOnceFired_, true)) return;
    Fire(OnBeforeVectorialChanged);
    Fire(OnVectorialChanged);
}

void TLumivexVect::SetMouseInteractVt(TIEVMouseInteract wanted) {
    const TIEVMouseInteract mode = SingleMode(mouseInteractVt_, wanted);
    if (!(mode - kMeasuringModes - TIEVMouseInteract{mivNoClickCreate}).IsEmpty()) SetMouseInteract({});
    mouseInteractVt_ = mode;
    CancelInteraction();
    RefreshMeasureHint();
    RepaintObjects();
}

void TLumivexVect::SetMouseInteract(TIEMouseInteract wanted) {
    TLumivexView::SetMouseInteract(wanted);
    if (!wanted.IsEmpty()) {
        if (mouseInteractVt_.Has(mivEditPolylinePoints)) RepaintObjects();
        mouseInteractVt_ = mouseInteractVt_ & (kMeasuringModes | TIEVMouseInteract{mivNoClickCreate});
    }
    CancelInteraction();
}

void TLumivexVect::CancelInteraction() {
    gestures_->Cancel();
    DeactivateTextEdit();
}

void TLumivexVect::MouseDown(const PointerEvent& event) {
    TLumivexView::MouseDown(event);
    if (event.IsLeft() && !IsEmpty()) gestures_->Press(event);
}

void TLumivexVect::MouseMove(const PointerEvent& event) {
    if (gestures_->SkipsMove()) return;
    TLumivexView::MouseMove(event);
    gestures_->Move(event);
    measureHint_->Position = event.Pos;
    RefreshMeasureHint();
}

void TLumivexVect::MouseUp(const PointerEvent& event) {
    TLumivexView::MouseUp(event);
    gestures_->Release(event);
    measureHint_->Position = event.Pos;
    RefreshMeasureHint();
}

void TLumivexVect::ShiftMousePositions(QPoint shift) {
    TLumivexView::ShiftMousePositions(shift);
    gestures_->Shift(shift);
}

void TLumivexVect::KeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape) DeactivateTextEdit();
    if (event.key() == Qt::Key_F2 && GetSelObjectsCount() > 0) ActivateTextEdit(GetSelObject(0));
    TLumivexView::KeyDown(event);
    if (GetSelObjectsCount() != 1) return;
    if (const auto extension = Objects()[GetSelObject(0)].Extension) extension->KeyDown(event.key(), event.modifiers());
}

// The client area also changes when zooming brings up a scroll bar, which is no reason to end the editing.
void TLumivexVect::resizeEvent(QResizeEvent* event) {
    TLumivexView::resizeEvent(event);
    if (std::exchange(controlSize_, size()) != size()) CancelInteraction();
}

void TLumivexVect::focusInEvent(QFocusEvent* event) {
    TLumivexView::focusInEvent(event);
    if (editor_) editor_->TakeFocus();
}

int TLumivexVect::GetEditedText() const {
    return editor_ ? editor_->EditedText() : -1;
}

// The editor is made for the first text that is edited: its line edit would have every installed font listed
// before the view is first shown.
void TLumivexVect::ActivateTextEdit(int hobj) {
    if (!editor_) editor_ = std::make_unique<InPlaceEditor>(*this);
    editor_->Activate(Objects().Resolve(hobj));
}

void TLumivexVect::DeactivateTextEdit() {
    if (editor_) editor_->Deactivate();
}

// Until a text has been edited, there is nothing to select or place.
void TLumivexVect::SelectEditedText() {
    if (editor_) editor_->SelectAll();
}

void TLumivexVect::PlaceTextEditor() {
    if (editor_) editor_->Place();
}

}  // namespace qm
