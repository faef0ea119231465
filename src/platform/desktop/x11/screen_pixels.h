// Reading pixels from the X server: those of the screen and those of the cursor.
#pragma once

#include "platform/desktop/desktop.h"
#include "platform/desktop/x11/connection.h"

namespace qm::x11 {

// The area must lie on the screen. Format_RGB32, or null on failure.
QImage ReadScreen(const Connection& x, const QRect& area);

CursorImage ReadCursor(const Connection& x);

}  // namespace qm::x11
