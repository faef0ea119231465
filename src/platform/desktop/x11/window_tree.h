// Finding windows and their places in the X server's tree.
#pragma once

#include "platform/desktop/desktop.h"
#include "platform/desktop/x11/connection.h"

namespace qm::x11 {

// Without the window's border; empty when the window is gone.
QRect InnerRect(const Connection& x, xcb_window_t window);

// A program's top-level window together with the frame that the window manager put around it.
std::optional<DesktopWindow> DescribeWindow(const Connection& x, xcb_window_t client);

// The top-level window that has the focus, or 0.
xcb_window_t FindActiveWindow(const Connection& x);

struct WindowsAtPoint {
    xcb_window_t Client = XCB_NONE;  // the top-level window, also when the point is on its frame; 0 on the bare desktop
    xcb_window_t Deepest = XCB_NONE;
};

WindowsAtPoint FindWindowsAt(const Connection& x, QPoint point);

}  // namespace qm::x11
