// Listens for cameras and scanners coming and going. It never opens one.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/imaging_devices.h"

namespace qm {

// It belongs to the thread that made it, whose event loop delivers the events.
class TIEWia {
public:
    TIEWia();

    // Set by the I/O components for the transfers of an acquisition source. Answers whether to go on.
    std::function<bool(int percent)> OnProgress;
    std::function<void()> OnWiaEvent;
    std::optional<DeviceEvent> LastWiaEvent;

    // False where the system has no device manager: the client is usable then, but hears nothing.
    bool HasDeviceManager() const { return monitor_ != nullptr; }

    void ImageEventCallback(DeviceEvent event);

private:
    std::unique_ptr<ImagingDeviceMonitor> monitor_;
};

}  // namespace qm
