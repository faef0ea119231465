// Scrolls another program's window from top to bottom and captures all that passes by.
#pragma once

#include <QImage>

#include "platform/desktop/desktop.h"

namespace qm {

// A list keeps its header once; a control that tells its scroll position is moved by that; any other by the wheel.
// One that does not scroll gives what is visible of it. Null when the screen cannot be read.
QImage CaptureScrollingWindow(ScrollingControl& control);

}  // namespace qm
