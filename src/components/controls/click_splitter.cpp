#include "components/controls/click_splitter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <algorithm>

#include "components/notify_event.h"
#include "components/painting/pixel_shapes.h"
#include "platform/errors.h"

namespace qm {
namespace {

constexpr int kHandledThickness = 7;

// Shows the pixels beneath it inverted, as they were when the drag began.
class DragBar : public QWidget {
public:
    DragBar(QWidget& parent, const QRect& place) : inverted_(parent.grab().toImage()) {
        inverted_.invertPixels();
        setParent(&parent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(place);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(-pos(), inverted_); }

private:
    QImage inverted_;
};

Qt::ArrowType Opposite(Qt::ArrowType arrow) {
    switch (arrow) {
        case Qt::LeftArrow: return Qt::RightArrow;
        case Qt::RightArrow: return Qt::LeftArrow;
        case Qt::UpArrow: return Qt::DownArrow;
        default: return Qt::UpArrow;
    }
}

void RequireRoomForHandle(const char* dimension, int thickness) {
    if (thickness >= kHandledThickness) return;
    throw Exception(
        QString("Min. %1 for a handled TClickSplitter component is %2").arg(dimension).arg(kHandledThickness));
}

}  // namespace

TClickSplitter::TClickSplitter(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAccessibleName("Splitter");
    SetAlign(alLeft);
}

TClickSplitter::~TClickSplitter() {
    if (drag_) delete drag_->Bar;
}

void TClickSplitter::SetAlign(TAlign align) {
    if (align == alNone || align == alClient) throw Exception("Value not allowed for TClickSplitter component.");
    align_ = align;
    StoreAndRepaint(this, arrow_, CollapsingArrow());
    SetThickness(thickness_);
}

void TClickSplitter::SetWidth(int width) {
    if (!IsUpright()) return resize(width, height());
    if (handled_) RequireRoomForHandle("width", width);
    SetThickness(width);
}

void TClickSplitter::SetHeight(int height) {
    if (IsUpright()) return resize(width(), height);
    if (handled_) RequireRoomForHandle("height", height);
    SetThickness(height);
}

void TClickSplitter::SetHandled(bool handled) {
    StoreAndRepaint(this, handled_, handled);
    SetThickness(std::max(thickness_, kHandledThickness));
}

void TClickSplitter::SetThickness(int thickness) {
    thickness_ = thickness;
    setMinimumSize(IsUpright() ? QSize(thickness, 0) : QSize(0, thickness));
    setMaximumSize(IsUpright() ? QSize(thickness, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, thickness));
}

Qt::ArrowType TClickSplitter::CollapsingArrow() const {
    const Qt::ArrowType backwards = IsUpright() ? Qt::LeftArrow : Qt::UpArrow;
    return FollowsNeighbour() ? backwards : Opposite(backwards);
}

QRect TClickSplitter::HandleRect() const {
    const int length = IsUpright() ? height() : width();
    int start = 2;
    if (handleAlign_ == haCenter) start = length / 2 - handleSize_ / 2;
    if (handleAlign_ == haRight) start = length - handleSize_ - 2;
    return IsUpright() ? QRect(0, start, width(), handleSize_) : QRect(start, 0, handleSize_, height());
}

void TClickSplitter::Loaded() {
    if (!parentWidget()) return;
    QLayout* layout = parentWidget()->layout();
    if (layout) layout->activate();
    const int gap = layout ? std::max(layout->spacing(), 0) : 0;
    neighbour_ = FindNeighbour(pos() + Shift(FollowsNeighbour() ? -gap - 1 : thickness_ + gap));
}

QWidget* TClickSplitter::FindNeighbour(QPoint point) const {
    for (QWidget* sibling : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling == this || sibling->isWindow() || !sibling->isVisibleTo(parentWidget()) || !sibling->isEnabled())
            continue;
        QRect bounds = sibling->geometry();
        if (bounds.width() == 0) bounds = {bounds.x() - FollowsNeighbour(), bounds.y(), 1, bounds.height()};
        if (bounds.height() == 0) bounds = {bounds.x(), bounds.y() - FollowsNeighbour(), bounds.width(), 1};
        if (bounds.contains(point)) return sibling;
    }
    return nullptr;
}

// Siblings of a fixed extent keep their room; those that stretch must be left MinSize.
int TClickSplitter::LargestSize() const {
    int room = Extent(parentWidget()->size()) - MinSize;
    for (const QWidget* sibling : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool fixed = Extent(sibling->minimumSize()) == Extent(sibling->maximumSize());
        if (fixed && sibling != neighbour_ && !sibling->isWindow()) room -= Extent(sibling->size());
    }
    return room;
}

bool TClickSplitter::AskCanResize(int& newSize) {
    bool accept = true;
    FireEvent(OnCanResize, newSize, accept);
    return accept;
}

bool TClickSplitter::ClampResize(int& newSize) {
    if (!AskCanResize(newSize)) return false;
    newSize = std::max(newSize, MinSize);
    return true;
}

void TClickSplitter::DragTo(QPoint pointer) {
    const int direction = FollowsNeighbour() ? 1 : -1;
    const int extent = Extent(neighbour_->size());
    // NOLINTBEGIN(bugprone-unchecked-optional-access): a drag is under way, and only the resize callback can end it.
    const int wanted = extent + direction * (Across(pointer) - drag_->PressPoint);
    int newSize = wanted < MinSize ? MinSize : std::min(wanted, drag_->MaxSize);
    // NOLINTEND(bugprone-unchecked-optional-access)
    if (!ClampResize(newSize) || !drag_) return;
    drag_->AcceptedSize = newSize;
    drag_->Bar->move(pos() + Shift(direction * (newSize - extent)));
}

void TClickSplitter::ToggleCollapsed() {
    StoreAndRepaint(this, arrow_, Opposite(arrow_));
    if (appliedSize_ == 0) return ApplyNewSize(sizeBeforeCollapse_);
    sizeBeforeCollapse_ = appliedSize_.value_or(Extent(neighbour_->size()));
    ApplyNewSize(0);
}

void TClickSplitter::ApplyNewSize(int newSize) {
    if (newSize == appliedSize_) return;
    const int growth = newSize - Extent(neighbour_->size());
    if (IsUpright()) {
        neighbour_->setFixedWidth(newSize);
    } else {
        neighbour_->setFixedHeight(newSize);
    }
    if (QLayout* layout = parentWidget()->layout()) {
        layout->activate();
    } else {
        move(pos() + Shift(FollowsNeighbour() ? growth : -growth));
        if (!FollowsNeighbour()) neighbour_->move(neighbour_->pos() - Shift(growth));
    }
    if (appliedSize_ == 0) StoreAndRepaint(this, arrow_, CollapsingArrow());
    appliedSize_ = newSize;
    FireEvent(OnMoved);
}

void TClickSplitter::EndSizing() {
    if (drag_) {
        qApp->removeEventFilter(this);
        delete drag_->Bar;
        drag_.reset();
    }
    FireEvent(OnMoved);
}

// Installed on the application during a drag, since the keyboard focus is elsewhere.
bool TClickSplitter::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
    EndSizing();
    return true;
}

void TClickSplitter::showEvent(QShowEvent*) {
    if (!neighbour_) Loaded();
}

void TClickSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !neighbour_ || drag_) return;
    drag_ = Drag{Across(event->position().toPoint()), LargestSize(), {}, new DragBar(*parentWidget(), geometry())};
    qApp->installEventFilter(this);
}

void TClickSplitter::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pointer = event->position().toPoint();
    const Qt::CursorShape split = IsUpright() ? Qt::SplitHCursor : Qt::SplitVCursor;
    setCursor(PointOnHandle(pointer) ? Qt::ArrowCursor : split);
    if (drag_ && neighbour_ && event->buttons().testFlag(Qt::LeftButton)) DragTo(pointer);
}

void TClickSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (!drag_) return;
    drag_->Bar->hide();
    if (neighbour_ && PointOnHandle(event->position().toPoint())) {
        ToggleCollapsed();
    } else if (neighbour_ && drag_->AcceptedSize) {
        ApplyNewSize(*drag_->AcceptedSize);
    }
    EndSizing();
}

void TClickSplitter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
    if (handled_) {
        const QRect handle = HandleRect();
        StrokeBevel(painter, Shrunk(handle, 1), ToQColor(clBtnHighlight), ToQColor(color_));
        StrokeBox(painter, handle, ToQColor(clBtnShadow));
        for (const int along : {4, handleSize_ - 9}) {
            const QRect arrow = IsUpright() ? QRect(2, along, 3, 5) : QRect(along, 2, 5, 3);
            FillArrow(painter, arrow.translated(handle.topLeft()), arrow_, ToQColor(clNavy));
        }
    }
    FireEvent(OnPaint, painter);
}

}  // namespace qm
