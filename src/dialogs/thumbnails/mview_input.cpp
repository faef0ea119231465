// What the mouse, the wheel and the keys do in the thumbnail view.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "dialogs/thumbnails/lumivex_mview.h"
#include "imageview/view/view_events.h"
#include "platform/scoped.h"

namespace qm {
namespace {

std::optional<SelectionMove> MoveForKey(int key) {
    switch (key) {
        case Qt::Key_Left: return SelectionMove::Left;
        case Qt::Key_Right: return SelectionMove::Right;
        case Qt::Key_Up: return SelectionMove::Up;
        case Qt::Key_Down: return SelectionMove::Down;
        case Qt::Key_Home: return SelectionMove::Home;
        case Qt::Key_End: return SelectionMove::End;
        case Qt::Key_PageDown: return SelectionMove::PageDown;
        case Qt::Key_PageUp: return SelectionMove::PageUp;
        default: return std::nullopt;
    }
}

}  // namespace

void TLumivexMView::mousePressEvent(QMouseEvent* event) {
    MouseDown(ToPointerEvent(*event));
}
void TLumivexMView::mouseMoveEvent(QMouseEvent* event) {
    MouseMove(ToPointerEvent(*event));
}
void TLumivexMView::mouseReleaseEvent(QMouseEvent* event) {
    MouseUp(ToPointerEvent(*event));
}

void TLumivexMView::mouseDoubleClickEvent(QMouseEvent* event) {
    const PointerEvent pointer = ToPointerEvent(*event);
    if (pointer.IsLeft()) Fire(OnDblClick);
    MouseDown(pointer);
}

void TLumivexMView::MouseDown(const PointerEvent& event) {
    Fire(OnMouseDown, event);
    if (event.DoubleClick && event.IsLeft()) return;
    const ScopedValue byUser(userMessage_, true);
    const int target = ImageAtPos(event.Pos.x(), event.Pos.y());
    press_ = {event.Pos, origin_, target, target};
    selectionChanged_ = false;
    if (!event.IsLeft() || !mouseInteract_.Has(mmiSelect) || MultiSelectionOptions.Has(iemoSelectOnMouseUp)) return;

    if (event.Shift() && EnableMultiSelect) {
        press_->RangeSelected = true;
        SelectRange(anchor_, event.Pos);
        return;
    }
    // On an image that is selected already, it is for a drag or the release to decide.
    anchor_ = target;
    if (!IsSelected(target)) SelectAt(event.Pos.x(), event.Pos.y(), event.Modifiers);
}

void TLumivexMView::MouseMove(const PointerEvent& event) {
    Fire(OnMouseMove, event);
    if (!press_ || !event.IsDrag()) return;
    const ScopedValue byUser(userMessage_, true);
    const int target = ImageAtPos(event.Pos.x(), event.Pos.y());
    if (mouseInteract_.Has(mmiSelect) && EnableMultiSelect && target >= 0 && target != press_->LastIndex) {
        press_->LastIndex = target;
        press_->RangeSelected = true;
        SelectRange(press_->Index, event.Pos);
    }
    if (press_ && mouseInteract_.Has(mmiScroll) && event.Pos != press_->Point) {
        DragContent(*press_, event.Pos);
        DoViewChange(0);
    }
}

void TLumivexMView::MouseUp(const PointerEvent& event) {
    Fire(OnMouseUp, event);
    const std::optional<Press> press = std::exchange(press_, std::nullopt);
    if (!press || GetPlaying() || !event.IsLeft()) return;
    const ScopedValue byUser(userMessage_, true);
    const bool decided = MultiSelectionOptions.Has(iemoSelectOnMouseUp) ? press->RangeSelected : selectionChanged_;
    if (!decided && mouseInteract_.Has(mmiSelect)) SelectAt(event.Pos.x(), event.Pos.y(), event.Modifiers);
    if (mouseInteract_.Has(mmiScroll)) DragContent(*press, event.Pos);
}

void TLumivexMView::DragContent(const Press& press, QPoint to) {
    const QPoint origin = press.Origin + press.Point - to;
    SetViewXY(origin.x(), origin.y());
}

// A fine wheel or a touchpad sends a notch in many parts.
void TLumivexMView::wheelEvent(QWheelEvent* event) {
    wheelRemainder_ += event->angleDelta().y();
    const int rows = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ %= QWheelEvent::DefaultDeltasPerStep;
    if (rows == 0) return;
    const ScopedValue byUser(userMessage_, true);
    SetViewY(origin_.y() - rows * (thumbSize_ + border_).height());
    DoViewChange(0);
}

void TLumivexMView::keyPressEvent(QKeyEvent* event) {
    event->ignore();
    Fire(OnKeyDown, *event);
    const std::optional<SelectionMove> move = MoveForKey(event->key());
    if (!move) return;
    event->accept();
    if (GetPlaying() || !keyInteract_.Has(mkiMoveSelected)) return;

    const bool extends = EnableMultiSelect && event->modifiers().testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier);
    const ScopedValue byUser(userMessage_, true);
    const ScopedValue joining(multiSelecting_, extends);
    const ScopedValue adding(addMode_, extends);
    MoveSelection(*move);
    DoViewChange(0);
    UpdateLayout();
}

void TLumivexMView::keyReleaseEvent(QKeyEvent* event) {
    event->ignore();
    Fire(OnKeyUp, *event);
}

}  // namespace qm
