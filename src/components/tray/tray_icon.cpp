#include "components/tray/tray_icon.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <algorithm>
#include <utility>

#include "components/notify_event.h"

namespace qm {
namespace {

constexpr int kHintLength = 127;
constexpr int kBalloonTitleLength = 63;
constexpr int kBalloonTextLength = 255;

static_assert(int{bitInfo} == QSystemTrayIcon::Information && int{bitError} == QSystemTrayIcon::Critical);

void FireMouse(const TShellTrayIcon::MouseEvent& event, Qt::MouseButton button) {
    if (event) FireEvent(event, button, QGuiApplication::queryKeyboardModifiers(), QCursor::pos());
}

}  // namespace

TShellTrayIcon::TShellTrayIcon(QWidget* mainForm) : QObject(mainForm), mainForm_(mainForm) {
    if (mainForm) mainForm->installEventFilter(this);
}

bool TShellTrayIcon::Loaded() {
    bool showMainForm = true;
    if (mainForm_) FireEvent(OnStartup, showMainForm);
    if (showMainForm || !IsTrayAvailable()) return true;
    HideMainForm();
    return false;
}

bool TShellTrayIcon::ModifyIcon() {
    tray_.setToolTip(showHint_ ? hint_.left(kHintLength) : QString());
    return tray_.IsInTray();
}

void TShellTrayIcon::SetHint(const QString& hint) {
    hint_ = hint;
    ModifyIcon();
}

void TShellTrayIcon::SetShowHint(bool show) {
    showHint_ = show;
    ModifyIcon();
}

void TShellTrayIcon::SetIconList(const QList<QIcon>& icons) {
    iconList_ = icons;
    SetIconIndex(0);
}

void TShellTrayIcon::SetIconIndex(int index) {
    iconIndex_ = std::max(0, std::min(index, static_cast<int>(iconList_.size()) - 1));
    if (!iconList_.isEmpty()) SetIcon(iconList_[iconIndex_]);
}

void TShellTrayIcon::SetCycleIcons(bool cycle) {
    cycleIcons_ = cycle;
    if (cycle) SetIconIndex(0);
    cycleTimer_.SetEnabled(cycle);
}

void TShellTrayIcon::SetCycleInterval(int milliseconds) {
    cycleTimer_.SetInterval(milliseconds);
    SetCycleIcons(cycleIcons_);
}

bool TShellTrayIcon::ShowBalloonHint(const QString& title, const QString& text, TBalloonHintIcon iconKind,
                                     int timeoutSeconds) {
    HideBalloonHint();
    if (!tray_.IsInTray()) return false;
    tray_.ShowBalloon(title.left(kBalloonTitleLength), text.left(kBalloonTextLength),
                      static_cast<QSystemTrayIcon::MessageIcon>(iconKind), timeoutSeconds * 1000);
    return true;
}

void TShellTrayIcon::ShowMainForm() {
    if (!mainForm_) return;
    mainForm_->setWindowState(mainForm_->windowState() & ~Qt::WindowMinimized);
    mainForm_->show();
    mainForm_->raise();
    mainForm_->activateWindow();
}

void TShellTrayIcon::HideMainForm() {
    if (mainForm_ && IsTrayAvailable()) mainForm_->hide();
}

void TShellTrayIcon::DoMinimizeToTray() {
    HideMainForm();
    SetIconVisible(true);
}

bool TShellTrayIcon::eventFilter(QObject*, QEvent* event) {
    // Qt is still handling the change of state; hiding the window from inside would confuse it.
    if (event->type() == QEvent::WindowStateChange) {
        QMetaObject::invokeMethod(this, &TShellTrayIcon::MainFormMinimized, Qt::QueuedConnection);
    }
    return false;
}

void TShellTrayIcon::MainFormMinimized() {
    if (!MinimizeToTray || !mainForm_->isMinimized() || mainForm_->isHidden() || !IsTrayAvailable()) return;
    FireEvent(OnMinimizeToTray);
    DoMinimizeToTray();
}

void TShellTrayIcon::Dispatch(TrayMessage message) {
    switch (message) {
        case TrayMessage::BalloonShow: return FireEvent(OnBalloonHintShow);
        case TrayMessage::BalloonHide: return FireEvent(OnBalloonHintHide);
        case TrayMessage::BalloonTimeout: return FireEvent(OnBalloonHintTimeout);
        case TrayMessage::BalloonClick: return FireEvent(OnBalloonHintClick);
        default:
            if (Enabled) DispatchMouse(message);
    }
}

void TShellTrayIcon::DispatchMouse(TrayMessage message) {
    switch (message) {
        case TrayMessage::MouseMove: return MouseMoved();
        case TrayMessage::LeftDown: return LeftDown();
        case TrayMessage::LeftUp: return LeftUp();
        case TrayMessage::LeftDoubleClick: return DblClick();
        case TrayMessage::RightDown: FireMouse(OnMouseDown, Qt::RightButton); return ShowPopupMenu();
        case TrayMessage::RightUp: return FireMouse(OnMouseUp, Qt::RightButton);
        case TrayMessage::MiddleDown: return FireMouse(OnMouseDown, Qt::MiddleButton);
        case TrayMessage::MiddleUp: return FireMouse(OnMouseUp, Qt::MiddleButton);
        default: break;
    }
}

void TShellTrayIcon::MouseMoved() {
    lastMove_ = QCursor::pos();
    if (exitTimer_.GetEnabled() && std::exchange(pointerOutside_, false)) FireEvent(OnMouseEnter);
    if (OnMouseMove) FireEvent(OnMouseMove, QGuiApplication::queryKeyboardModifiers(), lastMove_);
}

void TShellTrayIcon::LeftDown() {
    if (OnDblClick) {
        clickTimer_.SetInterval(QApplication::doubleClickInterval());
        clickTimer_.Start();
    }
    FireMouse(OnMouseDown, Qt::LeftButton);
    leftDown_ = true;
    if (LeftPopup) ShowPopupMenu();
}

void TShellTrayIcon::LeftUp() {
    if (std::exchange(leftDown_, false)) {
        clickPending_ = clickTimer_.GetEnabled();
        if (!clickPending_) FireEvent(OnClick);
    }
    FireMouse(OnMouseUp, Qt::LeftButton);
}

void TShellTrayIcon::DblClick() {
    clickPending_ = false;
    FireEvent(OnDblClick);
    QAction* item = GetPopupMenu() && !LeftPopup ? GetPopupMenu()->defaultAction() : nullptr;
    if (item) item->trigger();
}

void TShellTrayIcon::ShowPopupMenu() {
    if (QMenu* menu = GetPopupMenu()) menu->popup(QCursor::pos());
}

void TShellTrayIcon::ClickTick() {
    clickTimer_.Stop();
    if (std::exchange(clickPending_, false)) FireEvent(OnClick);
}

void TShellTrayIcon::CycleTick() {
    if (iconList_.isEmpty()) return;
    const int next = (iconIndex_ + 1) % static_cast<int>(iconList_.size());
    FireEvent(OnCycle, next);
    SetIconIndex(next);
}

void TShellTrayIcon::ExitTick() {
    if (pointerOutside_ || QCursor::pos() == lastMove_) return;
    pointerOutside_ = true;
    FireEvent(OnMouseExit);
}

}  // namespace qm
