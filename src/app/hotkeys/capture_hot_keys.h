// The eight system-wide keys that start a capture.
#pragma once

#include <memory>

#include "app/capture/capture_command.h"
#include "app/settings/settings.h"
#include "platform/desktop/desktop.h"

namespace qm {

class CaptureHotKeys {
public:
    CaptureHotKeys(std::unique_ptr<HotKeys> keys, CaptureCommand& command);

    // Also gives the capture actions the same shortcuts. Each key that cannot be had is reported in a message box.
    void RegisterCaptureHotKeys(const Settings& settings);
    void UnregisterCaptureHotKeys();

private:
    std::unique_ptr<HotKeys> keys_;
    CaptureCommand& command_;
};

}  // namespace qm
