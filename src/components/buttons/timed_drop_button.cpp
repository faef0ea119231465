#include "components/buttons/timed_drop_button.h"

#include <QApplication>
#include <QMouseEvent>

#include "components/notify_event.h"

namespace qm {

TToolSpeedButtonTimedDrop::TToolSpeedButtonTimedDrop(QWidget* parent) : ToolButtonBase(parent) {
    holdTimer_.setSingleShot(true);
    holdTimer_.setTimerType(Qt::PreciseTimer);
    SetTimeOut(1000);
    connect(&holdTimer_, &QTimer::timeout, this, &TToolSpeedButtonTimedDrop::HoldElapsed);
}

bool TToolSpeedButtonTimedDrop::SharesGroupsWith(const ToolButtonBase& other) const {
    return dynamic_cast<const TToolSpeedButtonTimedDrop*>(&other) != nullptr;
}

void TToolSpeedButtonTimedDrop::mousePressEvent(QMouseEvent* event) {
    if (GetTimeOut() > 0 && !holdTimer_.isActive()) holdTimer_.start();
    if (event->button() == Qt::LeftButton) {
        ToolButtonBase::mousePressEvent(event);
    } else {
        Press();
    }
}

void TToolSpeedButtonTimedDrop::mouseReleaseEvent(QMouseEvent* event) {
    holdTimer_.stop();
    Release();
    ToolButtonBase::mouseReleaseEvent(event);
}

void TToolSpeedButtonTimedDrop::HoldElapsed() {
    const QPointer alive(this);
    FireEvent(OnTimeOutElapsed);
    if (!alive) return;
    SetHot(false);
    // A drop-down takes the mouse: it has had the release already, or is going to get it.
    if (QApplication::activePopupWidget() || QApplication::mouseButtons() == Qt::NoButton) AbandonPress();
}

}  // namespace qm
