#include "components/controls/scroller.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "components/notify_event.h"
#include "components/painting/pixel_shapes.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr QSize kInitialSize{130, 21};
constexpr int kButtonLength = 13;
constexpr int kBandStart = kButtonLength + 2;
constexpr int kTrackThickness = 6;

void StrokeRelief(QPainter& painter, const QRect& rect, bool sunken) {
    const QColor light = ToQColor(clBtnHighlight);
    const QColor dark = ToQColor(clBtnShadow);
    StrokeBevel(painter, rect, sunken ? dark : light, sunken ? light : dark);
}

// Digits have no descenders, so they may use a little more than the height of the box.
QFont FontThatFits(QFont font, const QString& digits, QSize box) {
    for (int pixels = QFontInfo(font).pixelSize(); pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(digits) <= box.width() && metrics.capHeight() < box.height()) break;
    }
    return font;
}

}  // namespace

TKrevScroller::TKrevScroller(QWidget* parent) : QWidget(parent) {
    resize(kInitialSize);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setAccessibleName("Slider");
    repeatTimer_.setTimerType(Qt::PreciseTimer);
    connect(&repeatTimer_, &QTimer::timeout, this, [this] {
        repeatTimer_.setInterval(RepeatSpeed);
        ClickPart(pressed_);
    });
}

void TKrevScroller::SetPosition(int position) {
    StoreAndRepaint(this, position_, std::max(std::min(std::max(position, 0), max_), min_));
}

void TKrevScroller::SetMin(int min) {
    if (min == min_) return;
    min_ = min;
    StoreAndRepaint(this, position_, std::min(std::max(position_, min_), max_));
}

void TKrevScroller::SetMax(int max) {
    StoreAndRepaint(this, max_, std::max(max, position_));
}

void TKrevScroller::SetKind(TKindd kind) {
    if (kind == kind_) return;
    StoreAndRepaint(this, kind_, kind);
    setSizePolicy(sizePolicy().transposed());
}

void TKrevScroller::SetHintSecondLine(const QString& line) {
    if (!toolTip().isEmpty() && !line.isEmpty()) setToolTip(toolTip() + '\n' + line);
}

QSize TKrevScroller::sizeHint() const {
    return kind_ == tbHorizontal ? kInitialSize : kInitialSize.transposed();
}

QRect TKrevScroller::Oriented(int along, int across, int length, int thickness) const {
    return kind_ == tbHorizontal ? QRect(along, across, length, thickness) : QRect(across, along, thickness, length);
}

int TKrevScroller::FreeLength() const {
    return std::max(0, Length() - 2 * kBandStart - thumbSize_);
}

int TKrevScroller::ThumbOffset() const {
    if (pressed_ == Part::Thumb) return draggedOffset_;
    if (position_ <= min_ || max_ == min_) return 0;
    return Round((static_cast<double>(position_) - min_) / std::abs(static_cast<double>(max_) - min_) * FreeLength());
}

QRect TKrevScroller::ThumbRect() const {
    return PartRect(Part::Thumb);
}

QString TKrevScroller::ThumbCaption() const {
    return thumbShowText_ && isEnabled() ? QString::number(position_) : "";
}

QRect TKrevScroller::PartRect(Part part) const {
    switch (part) {
        case Part::Decrease: return Oriented(1, 1, kButtonLength, Thickness() - 2);
        case Part::Increase: return Oriented(Length() - kButtonLength - 1, 1, kButtonLength, Thickness() - 2);
        case Part::Thumb: return Oriented(kBandStart + ThumbOffset(), 1, thumbSize_, Thickness() - 2);
        case Part::Track:
            return Oriented(kBandStart + 1, (Thickness() - kTrackThickness) / 2, Length() - 2 * kBandStart - 2,
                            kTrackThickness);
        case Part::None: break;
    }
    return {};
}

TKrevScroller::Part TKrevScroller::PartAt(QPoint point) const {
    for (const Part part : {Part::Thumb, Part::Decrease, Part::Increase, Part::Track}) {
        if (PartRect(part).contains(point)) return part;
    }
    return Part::None;
}

void TKrevScroller::Step(int distance) {
    SetPosition(static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{position_} + distance, 0, std::numeric_limits<int>::max())));
}

void TKrevScroller::ClickPart(Part part) {
    if (part == Part::Track) {
        const int point = pressPoint_ - kBandStart - 1;
        if (point < ThumbOffset()) Step(-LargeChange);
        if (point > ThumbOffset() + thumbSize_) Step(LargeChange);
        ReportChange();
    } else if (part == Part::Decrease || part == Part::Increase) {
        Step(part == Part::Decrease ? -SmallChange : SmallChange);
        ReportChange();
        FireEvent(part == Part::Decrease ? OnClickBtnLT : OnClickBtnRD);
    }
}

void TKrevScroller::DragThumb(int pointer) {
    if (FreeLength() == 0 || (max_ == min_ && max_ == position_)) return;
    draggedOffset_ = std::clamp(offsetAtPress_ + pointer - pressPoint_, 0, FreeLength());
    const double range = std::abs(static_cast<double>(max_) - min_);
    StoreAndRepaint(this, position_, min_ + Round(static_cast<double>(draggedOffset_) / FreeLength() * range));
    ReportChange();
}

void TKrevScroller::ReportChange() {
    setFocus(Qt::OtherFocusReason);
    FireEvent(OnChange, position_);
}

bool TKrevScroller::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter: FireEvent(OnMouseEnter); break;
        case QEvent::Leave:
            StoreAndRepaint(this, hot_, Part::None);
            FireEvent(OnMouseExit);
            break;
        case QEvent::Hide:
        case QEvent::EnabledChange:  // the release is not going to arrive
            repeatTimer_.stop();
            pressed_ = Part::None;
            break;
        default: break;
    }
    return QWidget::event(event);
}

void TKrevScroller::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    if (!rect().contains(point)) return QWidget::mousePressEvent(event);
    pressPoint_ = Along(point);
    offsetAtPress_ = draggedOffset_ = ThumbOffset();
    StoreAndRepaint(this, pressed_, PartAt(point));
    if (pressed_ != Part::Thumb && pressed_ != Part::None) repeatTimer_.start(RepeatStartDelay + RepeatSpeed);
}

void TKrevScroller::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (PartAt(point) != hot_) StoreAndRepaint(this, hot_, PartAt(point));
    if (pressed_ == Part::Track && !PartRect(Part::Track).contains(point)) repeatTimer_.stop();
    if (pressed_ == Part::Thumb && event->buttons().testFlag(Qt::LeftButton)) DragThumb(Along(point));
}

void TKrevScroller::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    repeatTimer_.stop();
    const Part released = std::exchange(pressed_, Part::None);
    update();
    if (PartRect(released).contains(event->position().toPoint())) ClickPart(released);
}

void TKrevScroller::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: return ClickPart(Part::Decrease);
        case Qt::Key_Down:
        case Qt::Key_Right: return ClickPart(Part::Increase);
        case Qt::Key_Home: SetPosition(min_); break;
        case Qt::Key_End: SetPosition(max_); break;
        case Qt::Key_PageUp: Step(-LargeChange); break;
        case Qt::Key_PageDown: Step(LargeChange); break;
        default: return QWidget::keyPressEvent(event);
    }
    ReportChange();
}

void TKrevScroller::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The face colour is left to the parent, which may be a tool bar of a lighter shade.
    if (color_ != clBtnFace) painter.fillRect(rect(), ToQColor(color_));
    painter.fillRect(PartRect(Part::Track), ToQColor(colorBand_));
    StrokeRelief(painter, PartRect(Part::Track), true);
    PaintButton(painter, Part::Decrease);
    PaintButton(painter, Part::Increase);
    PaintThumb(painter);
}

void TKrevScroller::PaintButton(QPainter& painter, Part part) const {
    const QRect bounds = PartRect(part);
    const bool held = pressed_ == part && hot_ == part;
    if (isEnabled() && hot_ == part) StrokeRelief(painter, bounds, held);
    const bool horizontal = kind_ == tbHorizontal;
    const auto back = horizontal ? Qt::LeftArrow : Qt::UpArrow;
    const auto forth = horizontal ? Qt::RightArrow : Qt::DownArrow;
    const QRect arrow = CenteredIn(bounds, Oriented(0, 0, 4, 8).size()).translated(held, held);
    FillArrow(painter, arrow, part == Part::Decrease ? back : forth, palette().color(QPalette::ButtonText));
}

void TKrevScroller::PaintThumb(QPainter& painter) const {
    const QRect thumb = ThumbRect();
    StrokeBox(painter, thumb, ToQColor(clBtnShadow), ToQColor(colorThumb_));
    StrokeBevel(painter, Shrunk(thumb, 1), ToQColor(hasFocus() ? clBtnShadow : clBtnHighlight), ToQColor(colorThumb_));
    painter.setFont(FontThatFits(font(), ThumbCaption(), Shrunk(thumb, 2).size()));
    painter.drawText(thumb, Qt::AlignCenter | Qt::TextDontClip, ThumbCaption());
}

}  // namespace qm
