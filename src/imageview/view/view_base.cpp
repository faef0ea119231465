#include "imageview/view/view_base.h"

#include <QMouseEvent>

#include "imageview/view/view_events.h"
#include "platform/arithmetic.h"

namespace qm {

TIEView::TIEView(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    ApplyBorder();
}

void TIEView::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    ApplyBorder();
}

void TIEView::SetCtl3D(bool sunken) {
    ctl3D_ = sunken;
    ApplyBorder();
}

void TIEView::ApplyBorder() {
    const int border = ctl3D_ ? int{StyledPanel} | Sunken : int{Box} | Plain;
    setFrameStyle(borderStyle_ == bsSingle ? border : NoFrame);
}

void TIEView::SetDPIX(int dpi) {
    if (dpi != 0) dpiX_ = dpi;
}

void TIEView::SetDPIY(int dpi) {
    if (dpi != 0) dpiY_ = dpi;
}

void TIEView::SetDPI(int dpiX, int dpiY) {
    SetDPIX(dpiX);
    SetDPIY(dpiY);
}

void TIEView::RunOnUiThread(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

QPoint TIEView::ToClient(QPointF position) const {
    const QPointF scaled = position * devicePixelRatioF();
    return {Round(scaled.x()), Round(scaled.y())};
}

QRect TIEView::FromClient(const TRect& rect) const {
    const double scale = 1.0 / devicePixelRatioF();
    return QTransform::fromScale(scale, scale).mapRect(QRectF(rect.ToQRect())).toAlignedRect();
}

PointerEvent TIEView::ToPointerEvent(const QMouseEvent& event) const {
    // On a scaled desktop Qt rounds a child widget's position to whole logical pixels, but not the window's.
    const QPointF exact = viewport()->mapFrom(window(), event.scenePosition());
    const bool agrees = (exact - event.position()).manhattanLength() <= 1;
    return {ToClient(agrees ? exact : event.position()), event.button(), event.buttons(), event.modifiers(),
            event.type() == QEvent::MouseButtonDblClick};
}

QSize TIEView::MeasureClient() const {
    return maximumViewportSize() * devicePixelRatioF();
}

QSize TIEView::MeasureControl() const {
    return size() * devicePixelRatioF();
}

void TIEView::IgnoringFailure(const std::function<void()>& paint) {
    try {
        paint();
    } catch (const std::exception& failure) {
        qWarning("Painting failed: %s", failure.what());
    }
}

void TIEView::enterEvent(QEnterEvent* event) {
    QAbstractScrollArea::enterEvent(event);
    Fire(OnMouseEnter);
}

void TIEView::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    Fire(OnMouseLeave);
}

void TIEView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    Fire(OnEnter);
}

void TIEView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    Fire(OnExit);
}

}  // namespace qm
