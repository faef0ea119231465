#include "platform/desktop/x11/connection.h"

#include <algorithm>

namespace qm::x11 {

std::unique_ptr<Connection> Connection::Open() {
    int screenNumber = 0;
    CHandle<xcb_connection_t, xcb_disconnect> handle(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(handle.get()) != 0) return nullptr;

    auto screens = xcb_setup_roots_iterator(xcb_get_setup(handle.get()));
    for (; screenNumber > 0 && screens.rem > 0; --screenNumber) xcb_screen_next(&screens);
    if (screens.rem == 0) return nullptr;
    return std::make_unique<Connection>(std::move(handle), *screens.data);
}

bool Connection::HasExtension(std::string_view name) const {
    const auto extension = Ask<xcb_query_extension, xcb_query_extension_reply>(name.size(), name.data());
    return extension && extension->present != 0;
}

xcb_atom_t Connection::Atom(std::string_view name) const {
    const std::scoped_lock lock(atomsMutex_);
    xcb_atom_t& atom = atoms_[name];
    if (atom != XCB_NONE) return atom;
    if (const auto reply = Ask<xcb_intern_atom, xcb_intern_atom_reply>(false, name.size(), name.data())) {
        atom = reply->atom;
    }
    return atom;
}

std::vector<std::uint32_t> Connection::Property(xcb_window_t window, std::string_view name) const {
    constexpr int kMostValues = 1024;
    const auto reply = Ask<xcb_get_property, xcb_get_property_reply>(false, window, Atom(name),
                                                                     XCB_GET_PROPERTY_TYPE_ANY, 0, kMostValues);
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + reply->value_len};
}

void Connection::SendClientMessage(xcb_window_t receiver, std::uint32_t eventMask, xcb_window_t window,
                                   std::string_view type, std::initializer_list<std::uint32_t> data) const {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(type);
    std::ranges::copy(data, message.data.data32);
    Do<xcb_send_event_checked>(false, receiver, eventMask, reinterpret_cast<const char*>(&message));
}

}  // namespace qm::x11
