// Hot keys as passive key grabs on the root window, and the keyboard's layout.
#pragma once

#include "platform/desktop/desktop.h"
#include "platform/desktop/x11/connection.h"

namespace qm::x11 {

// The connection is theirs alone, so that nobody else takes their events from it. Without one no key can be registered.
std::unique_ptr<HotKeys> CreateHotKeys(std::unique_ptr<Connection> connection);

VirtualKey VirtualKeyOf(const Connection& x, xcb_keycode_t keycode);

}  // namespace qm::x11
