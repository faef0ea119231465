#include "app/capture/capture_command.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "app/capture/capture_form.h"
#include "app/capture/screen_capturer.h"
#include "app/windows/message_boxes.h"
#include "app/windows/placement.h"
#include "platform/scoped.h"

namespace qm {

CaptureCommand::CaptureCommand(CaptureHost& host, SettingsController& settings)
    : host_(host), settings_(settings), actCaptureMouseCursor_(new QAction("Include Mouse Cursor", this)) {
    auto* modes = new QActionGroup(this);
    for (const CaptureModeDesign& design : kCaptureModes) {
        const TCaptureMode mode = design.Mode;
        QAction* action = actions_[mode] = new QAction(design.Caption, this);
        action->setObjectName(design.ActionName);
        if (mode == cmRepeat) continue;
        action->setCheckable(true);
        modes->addAction(action);
        connect(action, &QAction::triggered, this, [this, selected = mode] { captureMode_ = selected; });
    }
    SetCaptureMode(cmRectangle);
    connect(actions_[cmRepeat], &QAction::triggered, this, &CaptureCommand::actCaptureRepeatLastCaptureExecute,
            Qt::QueuedConnection);

    actCaptureMouseCursor_->setObjectName("actCaptureMouseCursor");
    actCaptureMouseCursor_->setCheckable(true);
    connect(actCaptureMouseCursor_, &QAction::triggered, this,
            [this](bool checked) { settings_.SetCaptureMouseCursor(checked); });
}

CaptureCommand::~CaptureCommand() = default;

void CaptureCommand::FillEditorMenu(QMenu& menu) {
    FillTrayMenu(menu);
    menu.addSeparator();
    menu.addAction(actCaptureMouseCursor_);
    connect(&menu, &QMenu::aboutToShow, this,
            [this] { actCaptureMouseCursor_->setChecked(settings_.Get().CaptureMouseCursor); });
}

void CaptureCommand::FillTrayMenu(QMenu& menu) {
    for (const TCaptureMode mode : kCaptureMenuOrder) {
        menu.addAction(actions_[mode]);
        if (mode == cmRepeat) menu.addSeparator();
    }
}

void CaptureCommand::SetCaptureMode(TCaptureMode mode) {
    if (mode == cmRepeat) return;
    captureMode_ = mode;
    actions_[mode]->setChecked(true);
}

void CaptureCommand::WMHotKey(TCaptureMode id) {
    if (capturing_) return;
    SetCaptureMode(id);
    PerformCapture();
}

void CaptureCommand::PerformCapture() {
    if (capturing_) return;
    if (Desktop::Get() == nullptr) return ShowMessage(&host_.GetWindow(), Desktop::GetObstacle());
    const ScopedValue busy(capturing_, true);

    switch (captureMode_) {
        case cmRepeat: return;  // never the selected mode
        case cmRectangle: return CaptureRectangle();
        case cmColor: return CaptureColor();
        case cmFullScreen:
        case cmActiveWindow:
        case cmActiveWindowClient:
        case cmControl:
        case cmScrollingWindow: return CaptureDirectly();
    }
}

TCaptureForm& CaptureCommand::Overlay() {
    if (!overlay_) overlay_ = std::make_unique<TCaptureForm>(*Desktop::Get(), settings_.Get());
    return *overlay_;
}

// What the menu covered has to be painted again first.
void CaptureCommand::actCaptureRepeatLastCaptureExecute() {
    if (Desktop* desktop = Desktop::Get()) desktop->GrabSettled(desktop->GetScreenRect());
    PerformCapture();
}

void CaptureCommand::CaptureRectangle() {
    TCaptureForm& overlay = Overlay();
    if (!overlay.Execute(cmRectangle, settings_.Get().CaptureMouseCursor)) return;
    PlayShutterSound();
    BringToForeground(host_.GetWindow());
    host_.AddCapture(overlay.CopySelectedArea());
}

void CaptureCommand::CaptureDirectly() {
    TIEBitmap picture;
    ScreenCapturer capturer(*Desktop::Get(), picture);
    if (!capturer.CaptureByMode(captureMode_, settings_.Get().CaptureMouseCursor, host_.GetWindow())) return;
    PlayShutterSound();
    host_.AddCapture(picture);
}

void CaptureCommand::CaptureColor() {
    TCaptureForm& overlay = Overlay();
    if (!overlay.Execute(cmColor, false)) return;
    PlayShutterSound();
    host_.SetForegroundColor(overlay.GetPixelColor());
    QGuiApplication::clipboard()->setText(ColorToHexDigits(overlay.GetPixelColor()));
    BringToForeground(host_.GetWindow());
}

void CaptureCommand::PlayShutterSound() const {
    if (settings_.Get().ShutterSound) playerWave_.Play();
}

}  // namespace qm
