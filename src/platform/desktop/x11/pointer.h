// Holding the mouse, and turning its wheel over another program's window.
#pragma once

#include "platform/desktop/desktop.h"
#include "platform/desktop/x11/connection.h"

namespace qm::x11 {

// Null while another program holds the mouse.
std::unique_ptr<PointerGrab> GrabPointer();

// Moves the pointer there first. Positive clicks scroll down.
void TurnWheelAt(const Connection& x, QPoint point, int clicks);

}  // namespace qm::x11
