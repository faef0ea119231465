#include "platform/desktop/x11/x11_desktop.h"

#include <xcb/shape.h>

#include <QRegularExpression>
#include <algorithm>
#include <array>

#include "platform/arithmetic.h"
#include "platform/desktop/accessibility/accessible_window.h"
#include "platform/desktop/x11/keyboard.h"
#include "platform/desktop/x11/pointer.h"
#include "platform/desktop/x11/window_tree.h"
#include "platform/waiting.h"

namespace qm::x11 {
namespace {

using namespace std::chrono_literals;

constexpr auto kPingLimit = 1000ms;
constexpr int kMostMissedPings = 3;
constexpr std::uint32_t kToWindowManager = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;

// What lies at a point, as X knows it and, where the program tells, as AT-SPI does.
struct Hit {
    DesktopControl Control;
    std::optional<atspi::Scroller> Scroller;
};

std::optional<Hit> HitTest(const Connection& x, QPoint point, ControlKind kind) {
    const auto [client, deepest] = FindWindowsAt(x, point);
    if (client == XCB_NONE) return Hit{{x.Root(), InnerRect(x, x.Root())}};
    const auto window = DescribeWindow(x, client);
    if (!window) return std::nullopt;
    if (!window->Client.contains(point)) {
        return Hit{{client, kind == ControlKind::Innermost ? window->Frame : window->Client}};
    }

    Hit hit{{client, InnerRect(x, deepest) & window->Client}};
    const auto process = x.Property(client, "_NET_WM_PID");
    const auto accessible = process.empty()
                                ? std::nullopt
                                : atspi::AccessibleWindow::Find(process.front(), InnerRect(x, client), window->Frame);
    if (!accessible) return hit;

    if (kind == ControlKind::Scrolling) {
        hit.Scroller = accessible->ScrollerAt(point);
        if (hit.Scroller) hit.Control.Bounds = hit.Scroller->Area & window->Client;
    } else if (const auto bounds = accessible->ControlAt(point)) {
        hit.Control.Bounds = *bounds & window->Client;
    }
    return hit;
}

class X11ScrollingControl final : public ScrollingControl {
public:
    X11ScrollingControl(Desktop& desktop, const Connection& x, Hit hit, QPoint point)
        : desktop_(desktop), x_(x), hit_(std::move(hit)), wheelPoint_(point), grab_(x11::GrabPointer()) {
        hit_.Control.Bounds &= desktop.GetScreenRect();
        if (!GetArea().contains(point)) wheelPoint_ = GetArea().center();
    }

    QRect GetArea() const override { return hit_.Control.Bounds; }

    std::optional<int> GetListHeaderHeight() const override {
        return hit_.Scroller ? hit_.Scroller->ListHeaderHeight : std::nullopt;
    }

    std::optional<ScrollState> GetScrollState() override {
        return hit_.Scroller ? hit_.Scroller->Bar.GetScrollState() : std::nullopt;
    }

    void ScrollTo(double position) override {
        if (hit_.Scroller) hit_.Scroller->Bar.SetValue(position);
    }

    // Taking the mouse back makes the program drop its hover effects and tool tips.
    void TurnWheel(int clicks) override {
        grab_.reset();
        TurnWheelAt(x_, wheelPoint_, clicks);
        grab_ = x11::GrabPointer();
    }

    // The user has no mouse meanwhile, so a program that hangs is not waited for at every step.
    QImage GrabSettled() override {
        if (missedPings_ < kMostMissedPings) {
            missedPings_ = desktop_.WaitForProgram(hit_.Control.Window) ? 0 : missedPings_ + 1;
        }
        return desktop_.GrabSettled(GetArea());
    }

private:
    Desktop& desktop_;
    const Connection& x_;
    Hit hit_;
    QPoint wheelPoint_;
    std::unique_ptr<PointerGrab> grab_;
    int missedPings_ = 0;
};

void SetShape(const Connection& x, xcb_window_t window, xcb_shape_kind_t kind, const QRegion& region) {
    std::vector<xcb_rectangle_t> parts;
    for (const QRect& part : region) {
        parts.push_back({static_cast<std::int16_t>(part.x()), static_cast<std::int16_t>(part.y()),
                         static_cast<std::uint16_t>(part.width()), static_cast<std::uint16_t>(part.height())});
    }
    x.Do<xcb_shape_rectangles_checked>(XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, parts.size(),
                                       parts.data());
}

}  // namespace

QRect X11Desktop::GetScreenRect() {
    return InnerRect(*x_, x_->Root());
}

// Desktops publish their scale as the resource Xft.dpi; the server's own millimetres are a last resort.
QSize X11Desktop::GetDpi() {
    constexpr int kMostWords = 1 << 16;
    const auto resources = x_->Ask<xcb_get_property, xcb_get_property_reply>(
        false, x_->Root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, kMostWords);
    if (resources && resources->format == 8) {
        const auto text = QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(resources.get())),
                                              resources->value_len);
        const QRegularExpression setting(R"(^Xft\.dpi:\s*([0-9.]+))", QRegularExpression::MultilineOption);
        if (const int dpi = Round(setting.match(text).captured(1).toDouble()); dpi > 0) return {dpi, dpi};
    }
    const auto along = [](int pixels, int millimetres) {
        return millimetres > 0 ? MulDiv(pixels, 254, millimetres * 10) : 96;
    };
    const xcb_screen_t& screen = x_->Screen();
    return {along(screen.width_in_pixels, screen.width_in_millimeters),
            along(screen.height_in_pixels, screen.height_in_millimeters)};
}

QImage X11Desktop::Grab(const QRect& area) {
    return screen_.Read(area & GetScreenRect());
}

std::optional<DesktopWindow> X11Desktop::GetActiveWindow() {
    const xcb_window_t active = FindActiveWindow(*x_);
    // The window manager may go on naming a window that it has taken away.
    return IsOnScreen(active) ? DescribeWindow(*x_, active) : std::nullopt;
}

std::optional<DesktopControl> X11Desktop::GetControlAt(QPoint point, ControlKind kind) {
    const auto hit = HitTest(*x_, point, kind);
    if (!hit || hit->Control.Bounds.isEmpty()) return std::nullopt;
    return hit->Control;
}

std::unique_ptr<ScrollingControl> X11Desktop::OpenScrollingControl(QPoint point) {
    auto hit = HitTest(*x_, point, ControlKind::Scrolling);
    return hit ? std::make_unique<X11ScrollingControl>(*this, *x_, std::move(*hit), point) : nullptr;
}

QPoint X11Desktop::GetPointerPosition() {
    const auto pointer = x_->Ask<xcb_query_pointer, xcb_query_pointer_reply>(x_->Root());
    return pointer ? QPoint(pointer->root_x, pointer->root_y) : QPoint();
}

// The server reports the logical buttons, which already follow a left-handed mapping.
bool X11Desktop::IsPrimaryButtonDown() {
    const auto pointer = x_->Ask<xcb_query_pointer, xcb_query_pointer_reply>(x_->Root());
    return pointer && (pointer->mask & XCB_BUTTON_MASK_1) != 0;
}

CursorImage X11Desktop::GetCursor() {
    return ReadCursor(*x_);
}

std::unique_ptr<PointerGrab> X11Desktop::GrabPointer() {
    return x11::GrabPointer();
}

void X11Desktop::ShowOutline(const QRect& bounds, int thickness, QRgb color) {
    HideOutline();
    if (bounds.isEmpty() || !x_->HasExtension("SHAPE")) return;
    const auto ink = x_->Ask<xcb_alloc_color, xcb_alloc_color_reply>(x_->Screen().default_colormap, qRed(color) * 257,
                                                                     qGreen(color) * 257, qBlue(color) * 257);
    const std::array<std::uint32_t, 2> attributes{ink ? ink->pixel : x_->Screen().white_pixel, 1};

    outline_ = xcb_generate_id(x_->Handle());
    x_->Do<xcb_create_window_checked>(XCB_COPY_FROM_PARENT, outline_, x_->Root(), bounds.x(), bounds.y(),
                                      bounds.width(), bounds.height(), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                                      attributes.data());
    const QRect whole({}, bounds.size());
    SetShape(*x_, outline_, XCB_SHAPE_SK_BOUNDING,
             QRegion(whole) - whole.adjusted(thickness, thickness, -thickness, -thickness));
    SetShape(*x_, outline_, XCB_SHAPE_SK_INPUT, {});
    x_->Do<xcb_map_window_checked>(outline_);
}

void X11Desktop::HideOutline() {
    if (outline_ != XCB_NONE) x_->Do<xcb_destroy_window_checked>(std::exchange(outline_, XCB_NONE));
}

void X11Desktop::RequestForeground(WindowId window) {
    if (x_->Property(x_->Root(), "_NET_SUPPORTING_WM_CHECK").empty()) {
        x_->Do<xcb_set_input_focus_checked>(XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        return;
    }
    // Speaking as a pager says that the user asked for this, which focus-stealing prevention lets through.
    constexpr std::uint32_t kFromPager = 2;
    x_->SendClientMessage(x_->Root(), kToWindowManager, window, "_NET_ACTIVE_WINDOW", {kFromPager, XCB_CURRENT_TIME});
}

void X11Desktop::CoverScreen(WindowId window) {
    const QRect screen = GetScreenRect();
    const std::array<std::int32_t, 5> values{0, 0, screen.width(), screen.height(), XCB_STACK_MODE_ABOVE};
    x_->Do<xcb_configure_window_checked>(window,
                                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                                         values.data());
}

bool X11Desktop::IsOnScreen(WindowId window) {
    const auto attributes = x_->Ask<xcb_get_window_attributes, xcb_get_window_attributes_reply>(window);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// A program answers _NET_WM_PING from its event loop, in order, by sending it on to the root window.
bool X11Desktop::WaitForProgram(WindowId window) {
    const xcb_atom_t ping = x_->Atom("_NET_WM_PING");
    if (std::ranges::count(x_->Property(window, "WM_PROTOCOLS"), ping) == 0) return true;
    const auto listener = Connection::Open();
    if (!listener) return true;

    // Toolkits differ in which of the two they address the answer to.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    listener->Do<xcb_change_window_attributes_checked>(listener->Root(), XCB_CW_EVENT_MASK, &mask);
    x_->SendClientMessage(window, XCB_EVENT_MASK_NO_EVENT, window, "WM_PROTOCOLS",
                          {ping, XCB_CURRENT_TIME, static_cast<std::uint32_t>(window)});
    const auto answered = [&] {
        while (const Event event = listener->PollEvent()) {
            if (TypeOf(event) != XCB_CLIENT_MESSAGE) continue;
            const auto& data = As<xcb_client_message_event_t>(event).data.data32;
            if (data[0] == ping && data[2] == window) return true;
        }
        return false;
    };
    return WaitUntil(answered, kPingLimit, 2ms);
}

std::unique_ptr<HotKeys> X11Desktop::CreateHotKeys() {
    return x11::CreateHotKeys(Connection::Open());
}

VirtualKey X11Desktop::GetVirtualKey(std::uint32_t scanCode) {
    return scanCode > 0xFF ? 0 : VirtualKeyOf(*x_, static_cast<xcb_keycode_t>(scanCode));
}

}  // namespace qm::x11
