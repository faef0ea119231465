#include "components/tray/tray_connection.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <optional>
#include <utility>

namespace qm {
namespace {

// Qt's own classes for the embedded icon and for its balloon.
constexpr char kIconWindowClass[] = "QSystemTrayIconSys";
constexpr char kBalloonClass[] = "QBalloonTip";

bool IsMouseEvent(const QEvent& event) {
    const QEvent::Type type = event.type();
    return type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

std::optional<TrayMessage> Translate(const QMouseEvent& event) {
    using enum TrayMessage;
    if (event.type() == QEvent::MouseMove) return MouseMove;
    if (event.type() == QEvent::MouseButtonDblClick) {
        return event.button() == Qt::LeftButton ? std::optional(LeftDoubleClick) : std::nullopt;
    }
    const bool down = event.type() == QEvent::MouseButtonPress;
    switch (event.button()) {
        case Qt::LeftButton: return down ? LeftDown : LeftUp;
        case Qt::RightButton: return down ? RightDown : RightUp;
        case Qt::MiddleButton: return down ? MiddleDown : MiddleUp;
        default: return std::nullopt;
    }
}

}  // namespace

TrayConnection::TrayConnection(std::function<void(TrayMessage)> deliver) : deliver_(std::move(deliver)) {
    connect(this, &QSystemTrayIcon::activated, this, &TrayConnection::DeliverActivation);
    connect(this, &QSystemTrayIcon::messageClicked, this, [this] {
        balloonTimer_.stop();
        deliver_(TrayMessage::BalloonClick);
    });
}

bool TrayConnection::Add() {
    if (isVisible()) return false;
    // The icon's window is made anew for every tray, so it can only be watched through the application.
    qApp->installEventFilter(this);
    show();
    return isSystemTrayAvailable();
}

bool TrayConnection::Remove() {
    const bool wasInTray = IsInTray();
    HideBalloon();
    hide();
    qApp->removeEventFilter(this);
    return wasInTray;
}

void TrayConnection::ShowBalloon(const QString& title, const QString& text, MessageIcon icon, int milliseconds) {
    constexpr int kDefaultMilliseconds = 10'000;
    if (milliseconds <= 0) milliseconds = kDefaultMilliseconds;
    showMessage(title, text, icon, milliseconds);
    balloonTimer_.start(milliseconds, this);
    deliver_(TrayMessage::BalloonShow);
}

void TrayConnection::HideBalloon() {
    if (!balloonTimer_.isActive()) return;
    balloonTimer_.stop();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits(kBalloonClass)) window->close();
    }
    deliver_(TrayMessage::BalloonHide);
}

void TrayConnection::timerEvent(QTimerEvent*) {
    balloonTimer_.stop();
    deliver_(TrayMessage::BalloonTimeout);
}

bool TrayConnection::IsOwnWindow(const QObject& object) const {
    if (!object.inherits(kIconWindowClass)) return false;
    const auto& window = static_cast<const QWidget&>(object);
    return geometry().contains(window.mapToGlobal(window.rect().center()));
}

bool TrayConnection::eventFilter(QObject* watched, QEvent* event) {
    if (!IsMouseEvent(*event) || !IsOwnWindow(*watched)) return false;
    if (const auto message = Translate(*static_cast<QMouseEvent*>(event))) deliver_(*message);
    return true;
}

void TrayConnection::DeliverActivation(ActivationReason reason) {
    if (reason == DoubleClick) deliver_(TrayMessage::LeftDoubleClick);
    if (reason != Trigger && reason != MiddleClick) return;
    deliver_(reason == Trigger ? TrayMessage::LeftDown : TrayMessage::MiddleDown);
    deliver_(reason == Trigger ? TrayMessage::LeftUp : TrayMessage::MiddleUp);
}

}  // namespace qm
