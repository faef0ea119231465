// The program's icon in the tray: its clicks, menu and balloons, and hiding the main window behind it.
#pragma once

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <cstdint>
#include <functional>

#include "components/tray/simple_timer.h"
#include "components/tray/tray_connection.h"

namespace qm {

enum TBalloonHintIcon : std::uint8_t { bitNone, bitInfo, bitWarning, bitError };

// Without a tray the main form is never hidden: nothing could bring it back.
class TShellTrayIcon : public QObject {
public:
    using MouseEvent = std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint screenPoint)>;

    // The main form, which may be null, also owns the icon.
    explicit TShellTrayIcon(QWidget* mainForm = nullptr);

    static bool IsTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

    bool Enabled = true;  // off: the mouse is ignored, balloons still report
    bool LeftPopup = false;
    bool MinimizeToTray = false;

    // With an OnDblClick handler, OnClick waits until a second click can no longer follow.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    std::function<void(Qt::KeyboardModifiers shift, QPoint screenPoint)> OnMouseMove;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseExit;
    std::function<void(int nextIndex)> OnCycle;
    std::function<void()> OnBalloonHintShow;
    std::function<void()> OnBalloonHintHide;
    std::function<void()> OnBalloonHintTimeout;
    std::function<void()> OnBalloonHintClick;
    std::function<void()> OnMinimizeToTray;
    std::function<void(bool& showMainForm)> OnStartup;

    // Asks OnStartup and answers whether the program should show its main form.
    bool Loaded();

    // These answer false when there is no tray, or nothing to add, remove or modify.
    virtual bool ShowIcon() { return tray_.Add(); }
    virtual bool HideIcon() { return tray_.Remove(); }
    virtual bool ModifyIcon();
    bool GetIconVisible() const { return tray_.isVisible(); }
    void SetIconVisible(bool visible) { visible ? ShowIcon() : HideIcon(); }

    QIcon GetIcon() const { return tray_.icon(); }
    void SetIcon(const QIcon& icon) { tray_.setIcon(icon); }
    QString GetHint() const { return hint_; }
    void SetHint(const QString& hint);
    void SetShowHint(bool show);
    QString GetShownHint() const { return tray_.toolTip(); }
    QMenu* GetPopupMenu() const { return tray_.contextMenu(); }
    void SetPopupMenu(QMenu* menu) { tray_.setContextMenu(menu); }
    void SetWantEnterExitEvents(bool want) { exitTimer_.SetEnabled(want); }

    void SetIconList(const QList<QIcon>& icons);
    int GetIconIndex() const { return iconIndex_; }
    void SetIconIndex(int index);
    void SetCycleIcons(bool cycle);
    void SetCycleInterval(int milliseconds);

    bool ShowBalloonHint(const QString& title, const QString& text, TBalloonHintIcon iconKind, int timeoutSeconds);
    void HideBalloonHint() { tray_.HideBalloon(); }

    void ShowMainForm();
    // The form's taskbar button goes with it.
    void HideMainForm();

    // What the tray reports arrives here.
    void Dispatch(TrayMessage message);

protected:
    virtual void DoMinimizeToTray();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DispatchMouse(TrayMessage message);
    void MouseMoved();
    void LeftDown();
    void LeftUp();
    void DblClick();
    void ShowPopupMenu();
    void MainFormMinimized();
    void ClickTick();
    void CycleTick();
    void ExitTick();

    QPointer<QWidget> mainForm_;
    TrayConnection tray_{[this](TrayMessage message) { Dispatch(message); }};
    QString hint_;
    bool showHint_ = true;
    QList<QIcon> iconList_;
    int iconIndex_ = 0;
    bool cycleIcons_ = false;

    TSimpleTimer cycleTimer_{0, [this] { CycleTick(); }};
    TSimpleTimer clickTimer_{0, [this] { ClickTick(); }};
    TSimpleTimer exitTimer_{20, [this] { ExitTick(); }};
    bool leftDown_ = false;
    bool clickPending_ = false;
    bool pointerOutside_ = true;
    QPoint lastMove_;
};

}  // namespace qm
