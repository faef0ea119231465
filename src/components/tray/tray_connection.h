// One icon in the desktop's tray, whichever protocol the tray speaks.
#pragma once

#include <QBasicTimer>
#include <QSystemTrayIcon>
#include <cstdint>
#include <functional>

namespace qm {

enum class TrayMessage : std::uint8_t {
    MouseMove,
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    MiddleDown,
    MiddleUp,
    BalloonShow,
    BalloonHide,
    BalloonTimeout,
    BalloonClick
};

// An XEmbed tray holds a window of ours, whose mouse events are reported one by one. A D-Bus tray tells of whole clicks
// only and shows the menu itself. Qt brings the icon back when a tray restarts.
class TrayConnection : public QSystemTrayIcon {
public:
    explicit TrayConnection(std::function<void(TrayMessage)> deliver);

    // These answer whether anything changed in a tray.
    bool Add();
    bool Remove();
    bool IsInTray() const { return isVisible() && isSystemTrayAvailable(); }

    void ShowBalloon(const QString& title, const QString& text, MessageIcon icon, int milliseconds);
    void HideBalloon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool IsOwnWindow(const QObject& object) const;
    void DeliverActivation(ActivationReason reason);

    std::function<void(TrayMessage)> deliver_;
    QBasicTimer balloonTimer_;
};

}  // namespace qm
