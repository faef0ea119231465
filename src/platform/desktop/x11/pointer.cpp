#include "platform/desktop/x11/pointer.h"

#include <xcb/xtest.h>

namespace qm::x11 {
namespace {

class X11PointerGrab final : public PointerGrab {
public:
    explicit X11PointerGrab(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}
    ~X11PointerGrab() override { x_->Do<xcb_ungrab_pointer_checked>(XCB_CURRENT_TIME); }

    std::optional<QPoint> GetLeftPress() override {
        ServeEvents();
        return leftPress_;
    }

    bool IsLeftDown() override {
        ServeEvents();
        return leftDown_;
    }

private:
    void ServeEvents() {
        while (const Event event = x_->PollEvent()) {
            if (TypeOf(event) != XCB_BUTTON_PRESS && TypeOf(event) != XCB_BUTTON_RELEASE) continue;
            const auto& button = As<xcb_button_press_event_t>(event);
            if (button.detail != XCB_BUTTON_INDEX_1) continue;
            leftDown_ = TypeOf(event) == XCB_BUTTON_PRESS;
            if (leftDown_ && !leftPress_) leftPress_ = QPoint(button.root_x, button.root_y);
        }
    }

    std::unique_ptr<Connection> x_;
    std::optional<QPoint> leftPress_;
    bool leftDown_ = false;
};

}  // namespace

std::unique_ptr<PointerGrab> GrabPointer() {
    auto x = Connection::Open();
    if (!x) return nullptr;
    const auto grab = x->Ask<xcb_grab_pointer, xcb_grab_pointer_reply>(
        false, x->Root(), XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE, XCB_GRAB_MODE_ASYNC,
        XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    if (!grab || grab->status != XCB_GRAB_STATUS_SUCCESS) return nullptr;
    return std::make_unique<X11PointerGrab>(std::move(x));
}

void TurnWheelAt(const Connection& x, QPoint point, int clicks) {
    if (!x.HasExtension("XTEST")) return;
    const auto fake = [&](int type, int detail) {
        x.Do<xcb_test_fake_input_checked>(type, detail, XCB_CURRENT_TIME, x.Root(), point.x(), point.y(), 0);
    };
    fake(XCB_MOTION_NOTIFY, 0);
    const int button = clicks < 0 ? XCB_BUTTON_INDEX_4 : XCB_BUTTON_INDEX_5;
    for (int i = 0; i < std::abs(clicks); ++i) {
        fake(XCB_BUTTON_PRESS, button);
        fake(XCB_BUTTON_RELEASE, button);
    }
}

}  // namespace qm::x11
