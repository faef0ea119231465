// Lets the user pick a window or a control: the one under the pointer is outlined in green until the left click.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <optional>

#include "platform/desktop/desktop.h"

namespace qm {

struct PickedControl {
    DesktopControl Control;
    QPoint Point;
};

class WindowPicker {
public:
    WindowPicker(Desktop& desktop, ControlKind kind);
    ~WindowPicker();

    // Hides `ownWindow` and returns after the click, which reaches nobody else, with the outline gone and repainted.
    // Nothing when the mouse could not be had or nothing was under it.
    std::optional<PickedControl> Pick(QWidget& ownWindow);
    // The mouse stays ours until this is called or the picker ends.
    void ReleaseMouse() { grab_.reset(); }

private:
    bool BeginControlPick();
    void ControlCaptureTimerTimer();
    void TrackWindowUnderCursor(QPoint point);
    void EndControlPick();

    Desktop& desktop_;
    ControlKind kind_;
    std::unique_ptr<PointerGrab> grab_;
    QTimer controlCaptureTimer_;
    QEventLoop picking_;
    std::optional<QPoint> lastPoint_;
    std::optional<DesktopControl> pickedWindow_;
};

}  // namespace qm
