// The desktop on X11: windows by EWMH and ICCCM, the controls inside them by AT-SPI.
#pragma once

#include "platform/desktop/desktop.h"
#include "platform/desktop/x11/connection.h"
#include "platform/desktop/x11/screen_pixels.h"

namespace qm::x11 {

class X11Desktop final : public Desktop {
public:
    explicit X11Desktop(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}

    QRect GetScreenRect() override;
    QSize GetDpi() override;
    QImage Grab(const QRect& area) override;

    std::optional<DesktopWindow> GetActiveWindow() override;
    std::optional<DesktopControl> GetControlAt(QPoint point, ControlKind kind) override;
    std::unique_ptr<ScrollingControl> OpenScrollingControl(QPoint point) override;

    QPoint GetPointerPosition() override;
    bool IsPrimaryButtonDown() override;
    CursorImage GetCursor() override;
    std::unique_ptr<PointerGrab> GrabPointer() override;

    void ShowOutline(const QRect& bounds, int thickness, QRgb color) override;
    void HideOutline() override;

    void RequestForeground(WindowId window) override;
    void CoverScreen(WindowId window) override;
    bool IsOnScreen(WindowId window) override;
    bool WaitForProgram(WindowId window) override;

    std::unique_ptr<HotKeys> CreateHotKeys() override;
    VirtualKey GetVirtualKey(std::uint32_t scanCode) override;

private:
    std::unique_ptr<Connection> x_;  // selects no events, so any thread may use it
    ScreenReader screen_{*x_};
    xcb_window_t outline_ = XCB_NONE;
};

}  // namespace qm::x11
