// The window system as a capture tool needs it: the screen's pixels, other programs' windows, the pointer, hot keys.
// All coordinates are device pixels, counted from the top left of the box around all monitors.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/desktop/virtual_keys.h"

namespace qm {

// For our own windows this is QWidget::winId().
using WindowId = std::uintptr_t;

struct DesktopWindow {
    WindowId Id = 0;
    QRect Frame;    // with title bar and borders, without a shadow
    QRect Client;   // what the program itself draws
    QRegion Shape;  // the part of Frame that belongs to the window
};

// A window, or a control inside one.
struct DesktopControl {
    WindowId Window = 0;
    QRect Bounds;

    friend bool operator==(const DesktopControl&, const DesktopControl&) = default;
};

enum class ControlKind : std::uint8_t {
    Innermost,
    Scrolling,  // the innermost one that scrolls, else the window's client area
};

struct CursorImage {
    QImage Image;  // premultiplied; null when the cursor cannot be read
    QPoint HotSpot;
};

// A vertical scroll bar, in whatever unit its program counts.
struct ScrollState {
    double Top = 0;
    double Bottom = 0;  // the position that shows the last page
    double Position = 0;
    double Line = 1;
};

// Something in another program that can be scrolled from outside. While this exists the user's mouse is kept from it.
class ScrollingControl {
public:
    virtual ~ScrollingControl() = default;

    // What is to be captured: without the scroll bars, where their place is known.
    virtual QRect GetArea() const = 0;
    // The height of a list's column header at the top of the area; nothing when the control is not a list.
    virtual std::optional<int> GetListHeaderHeight() const = 0;

    // Nothing when the program does not tell; then only the wheel scrolls it.
    virtual std::optional<ScrollState> GetScrollState() = 0;
    virtual void ScrollTo(double position) = 0;
    // Positive clicks scroll down.
    virtual void TurnWheel(int clicks) = 0;

    // The area once it has come to rest; null when it cannot be read.
    virtual QImage GrabSettled() = 0;
};

// Holds the mouse for as long as it exists, so that no click reaches the window under it.
class PointerGrab {
public:
    virtual ~PointerGrab() = default;

    // Where the left button first went down, once it has.
    virtual std::optional<QPoint> GetLeftPress() = 0;
    virtual bool IsLeftDown() = 0;
};

// Key combinations that reach us whichever program has the focus.
class HotKeys {
public:
    virtual ~HotKeys() = default;

    // False when the keyboard has no such key or the combination is taken, be it by another id.
    virtual bool Register(int id, HotKeyModifiers modifiers, VirtualKey key) = 0;
    virtual void Unregister(int id) = 0;

    // Called from the event loop, once for each press however long the key is held.
    std::function<void(int id)> OnPressed;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // The desktop of this process; null where the screen cannot be captured. Grabbing and the questions about windows
    // and the pointer work on any thread and need no application object.
    static Desktop* Get();
    // Why Get() is null, in words for the user.
    static QString GetObstacle();

    virtual QRect GetScreenRect() = 0;
    // Device pixels per inch, across and down, as the user has set them.
    virtual QSize GetDpi() = 0;
    // The part of the area that lies on the screen, as Format_RGB32; null when there is none or it cannot be read.
    virtual QImage Grab(const QRect& area) = 0;

    virtual std::optional<DesktopWindow> GetActiveWindow() = 0;
    virtual std::optional<DesktopControl> GetControlAt(QPoint point, ControlKind kind) = 0;
    virtual std::unique_ptr<ScrollingControl> OpenScrollingControl(QPoint point) = 0;

    virtual QPoint GetPointerPosition() = 0;
    // Whether the button that clicks is held now, whichever physical button that is; events still queued do not
    // count.
    virtual bool IsPrimaryButtonDown() = 0;
    virtual CursorImage GetCursor() = 0;
    // Null while another program holds the mouse.
    virtual std::unique_ptr<PointerGrab> GrabPointer() = 0;

    // Frames the inside of the rectangle, above all windows and transparent to the mouse. There is one outline at most.
    virtual void ShowOutline(const QRect& bounds, int thickness, QRgb color) = 0;
    virtual void HideOutline() = 0;

    // Asks for the window to be raised and focused; GetActiveWindow tells whether it was.
    virtual void RequestForeground(WindowId window) = 0;
    // Stretches a window of ours that bypasses the window manager over all monitors.
    virtual void CoverScreen(WindowId window) = 0;
    virtual bool IsOnScreen(WindowId window) = 0;
    // Waits, briefly, until the window's program has worked through the events it was sent so far.
    // False when it should have answered and did not.
    virtual bool WaitForProgram(WindowId window) = 0;

    virtual std::unique_ptr<HotKeys> CreateHotKeys() = 0;
    // The key behind QKeyEvent::nativeScanCode(), whatever character the modifiers make of it; 0 for an unknown one.
    virtual VirtualKey GetVirtualKey(std::uint32_t scanCode) = 0;

    // Grabs the area as soon as it has stopped changing, or after a short while if it never does.
    QImage GrabSettled(const QRect& area);
};

}  // namespace qm
