// The seven ways to capture.
#pragma once

#include <cstdint>

namespace qm {

// The numbers are also the ids of the global hot keys.
enum TCaptureMode : std::uint8_t {
    cmRepeat,  // only as a hot key's id: capture in the mode that is selected
    cmFullScreen,
    cmActiveWindow,
    cmActiveWindowClient,
    cmRectangle,
    cmControl,
    cmScrollingWindow,
    cmColor,
};

inline constexpr int kCaptureHotKeyCount = cmColor + 1;

}  // namespace qm
