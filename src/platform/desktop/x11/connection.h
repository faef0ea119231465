// A connection to the X server, apart from Qt's, and the requests that everything else here is made of.
#pragma once

#include <xcb/xcb.h>

#include <QRect>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "platform/scoped.h"

namespace qm::x11 {

template <typename T>
using Reply = CHandle<T, std::free>;
using Event = Reply<xcb_generic_event_t>;

inline int TypeOf(const Event& event) {
    return event->response_type & 0x7F;
}

template <typename T>
const T& As(const Event& event) {
    return *reinterpret_cast<const T*>(event.get());
}

class Connection {
public:
    // Null when there is no server to talk to.
    static std::unique_ptr<Connection> Open();

    Connection(CHandle<xcb_connection_t, xcb_disconnect> handle, const xcb_screen_t& screen)
        : handle_(std::move(handle)), screen_(screen) {}

    xcb_connection_t* Handle() const { return handle_.get(); }
    const xcb_screen_t& Screen() const { return screen_; }
    xcb_window_t Root() const { return screen_.root; }

    // Sends a request and waits for its reply, which is null after an error: windows of others vanish at any time.
    template <auto Request, auto GetReply>
    auto Ask(auto... arguments) const {
        xcb_generic_error_t* error = nullptr;
        auto* reply = GetReply(Handle(), Request(Handle(), arguments...), &error);
        std::free(error);
        return Reply<std::remove_pointer_t<decltype(reply)>>(reply);
    }

    // Waits for a request of the "_checked" kind; false when the server refused it.
    template <auto Request>
    bool Do(auto... arguments) const {
        return Succeeded(Request(Handle(), arguments...));
    }

    // The same for one that was sent earlier, so that many can be answered in one round trip.
    bool Succeeded(xcb_void_cookie_t request) const {
        return !Reply<xcb_generic_error_t>(xcb_request_check(Handle(), request));
    }

    Event PollEvent() const { return Event(xcb_poll_for_event(Handle())); }

    bool HasExtension(std::string_view name) const;
    // The name must be a literal.
    xcb_atom_t Atom(std::string_view name) const;
    // A property of 32-bit values; empty when the window has none.
    std::vector<std::uint32_t> Property(xcb_window_t window, std::string_view name) const;

    void SendClientMessage(xcb_window_t receiver, std::uint32_t eventMask, xcb_window_t window, std::string_view type,
                           std::initializer_list<std::uint32_t> data) const;

private:
    CHandle<xcb_connection_t, xcb_disconnect> handle_;
    const xcb_screen_t& screen_;
    mutable std::mutex atomsMutex_;
    mutable std::map<std::string_view, xcb_atom_t> atoms_;
};

}  // namespace qm::x11
