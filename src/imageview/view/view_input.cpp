// The image view's mouse and keyboard: from the widget's events to the gestures, and the scrolling that they cause.
#include <QKeyEvent>
#include <QMouseEvent>

#include "imageview/gestures/view_gestures.h"
#include "imageview/view/lumivex_view.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// A smooth scroll covers this fraction of what is left at each step.
constexpr double kSmoothScrollShare = 1.0 / 8;

// How far a client position lies outside the picture.
int Overshoot(const ViewAxis& axis, int position) {
    return position - std::clamp(position, axis.Offset, axis.Offset + std::max(axis.DrawSize - 1, 0));
}

bool IsSpecialKey(int key) {
    constexpr std::array kKeys{Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Left,  Qt::Key_Right, Qt::Key_Up,
                               Qt::Key_Down, Qt::Key_Return,  Qt::Key_Enter, Qt::Key_Escape};
    return std::ranges::find(kKeys, key) != kKeys.end();
}

}  // namespace

void TLumivexView::SetMouseInteract(TIEMouseInteract wanted) {
    if (wanted == mouseInteract_) return;
    if (AreaSelection& selection = GetSelection(); selection.Activity == SelectionActivity::Polygon) {
        selection.Activity = SelectionActivity::None;
        selection.RebuildMask();
    }
    mouseInteract_ = CompatibleInteractions(mouseInteract_, wanted);
    if (mouseInteract_.Has(miRotateLayers)) {
        CropLayersToOpaque(kAllLayers);
    } else {
        ApplyLayerRotations(kAllLayers);
    }
    Invalidate();
}

void TLumivexView::SetCursor(TCursor cursor) {
    defaultCursor_ = cursor;
    ApplyCursor(cursor);
}

void TLumivexView::ApplyCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    viewport()->setCursor(CursorById(cursor));
}

void TLumivexView::mousePressEvent(QMouseEvent* event) {
    inDoubleClick_ = false;
    MouseDown(ToPointerEvent(*event));
}

void TLumivexView::mouseDoubleClickEvent(QMouseEvent* event) {
    inDoubleClick_ = true;
    if (event->button() == Qt::LeftButton) Fire(OnDblClick);
    MouseDown(ToPointerEvent(*event));
}

void TLumivexView::mouseMoveEvent(QMouseEvent* event) {
    MouseMove(ToPointerEvent(*event));
}

void TLumivexView::mouseReleaseEvent(QMouseEvent* event) {
    PointerEvent release = ToPointerEvent(*event);
    release.DoubleClick = std::exchange(inDoubleClick_, false);
    if (release.IsLeft() && !release.DoubleClick && viewport()->rect().contains(event->pos())) Fire(OnClick);
    MouseUp(release);
}

void TLumivexView::MouseDown(const PointerEvent& event) {
    Fire(OnMouseDown, event);
    if (isVisible() && focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    if (!gestures_->Accepts(event)) return;
    lastPointerEvent_ = event;
    zoomFilterSuspended_ = DelayZoomFilter && !mouseInteract_.Has(miScroll);
    gestures_->Press(event);
}

void TLumivexView::MouseMove(const PointerEvent& event) {
    Fire(OnMouseMove, event);
    lastPointerEvent_ = event;
    gestures_->Move(event);
}

void TLumivexView::MouseUp(const PointerEvent& event) {
    Fire(OnMouseUp, event);
    if (event.IsDrag()) return;  // of another button, while the left one carries on
    lastPointerEvent_ = event;
    gestures_->Release(event);
    autoScrollTimer_.stop();
    SetHint({}, {}, {});
    if (std::exchange(zoomFilterSuspended_, false) && zoomFilter_ != rfNone) Invalidate();
}

void TLumivexView::ShiftMousePositions(QPoint shift) {
    for (QPoint* point : {&pointer_.DownImage, &pointer_.Down, &pointer_.Last, &pointer_.LastRaw, &pointer_.Rubber}) {
        *point -= shift;
    }
}

void TLumivexView::AutoScroll() {
    if (lastPointerEvent_.IsDrag() && !autoScrollTimer_.isActive()) autoScrollTimer_.start();
}

void TLumivexView::AutoScrollStep() {
    const PointerEvent held{
        .Pos = lastPointerEvent_.Pos, .Buttons = lastPointerEvent_.Buttons, .Modifiers = lastPointerEvent_.Modifiers};
    const QPoint step(Overshoot(viewport_.X, held.Pos.x()), Overshoot(viewport_.Y, held.Pos.y()));
    if (!held.IsDrag() || step.isNull()) return autoScrollTimer_.stop();

    const QPoint origin = viewport_.Origin();
    const QPoint shown = viewport_.SnappedOrigin();
    SetViewXY(origin.x() + step.x(), origin.y() + step.y());
    if (viewport_.Origin() == origin) return autoScrollTimer_.stop();
    ShiftMousePositions(viewport_.SnappedOrigin() - shown);
    MouseMove(held);
}

void TLumivexView::StartSmoothScroll(QPoint target) {
    smoothScrollTarget_ = target;
    if (smoothScrollTimer_.isActive()) return;
    smoothScrollTimer_.start();
    SmoothScrollStep();
}

void TLumivexView::StopSmoothScroll() {
    smoothScrollTimer_.stop();
}

void TLumivexView::SmoothScrollStep() {
    const QPoint origin = viewport_.Origin();
    const QPointF next = QPointF(origin) + QPointF(smoothScrollTarget_ - origin) * kSmoothScrollShare;
    SetViewXY(Round(next.x()), Round(next.y()));
    if (viewport_.Origin() == origin || lastPointerEvent_.IsDrag()) StopSmoothScroll();
}

bool TLumivexView::event(QEvent* event) {
    if (event->type() != QEvent::KeyPress || !WantsSpecialKey(*static_cast<QKeyEvent*>(event))) {
        return TIEView::event(event);
    }
    keyPressEvent(static_cast<QKeyEvent*>(event));
    event->accept();
    return true;
}

bool TLumivexView::WantsSpecialKey(const QKeyEvent& event) {
    bool handled = false;
    if (IsSpecialKey(event.key())) Fire(OnSpecialKey, event.key(), event.modifiers(), handled);
    return handled;
}

void TLumivexView::keyPressEvent(QKeyEvent* event) {
    event->ignore();
    Fire(OnVirtualKey, event->key(), event->nativeScanCode(), true);
    KeyDown(*event);
    if (!event->text().isEmpty()) Fire(OnKeyPress, event->text());
}

void TLumivexView::keyReleaseEvent(QKeyEvent* event) {
    event->ignore();
    Fire(OnVirtualKey, event->key(), event->nativeScanCode(), false);
    KeyUp(*event);
}

void TLumivexView::KeyDown(QKeyEvent& event) {
    Fire(OnKeyDown, event);
    if (event.modifiers().testFlag(Qt::ShiftModifier)) ApplyCursor(AddingCursorFor(cursor_));
}

void TLumivexView::KeyUp(QKeyEvent& event) {
    Fire(OnKeyUp, event);
    if (event.key() == Qt::Key_Shift || !event.modifiers().testFlag(Qt::ShiftModifier)) RestoreCursor();
}

}  // namespace qm
