// Word from the system's device manager, udev, when a camera or a scanner comes, goes or changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace qm {

enum class DeviceEvent : std::uint8_t { TreeUpdated = 1, ItemCreated, ItemDeleted };

// Answers a property of a device, or nothing.
using DeviceProperties = std::function<std::string_view(const char* name)>;

// Nothing for another kind of event, or of device.
std::optional<DeviceEvent> ToImagingDeviceEvent(const DeviceProperties& property);

class ImagingDeviceMonitor {
public:
    // The calling thread's event loop runs `handler`. Null without a device manager or an event loop.
    static std::unique_ptr<ImagingDeviceMonitor> Start(std::function<void(DeviceEvent)> handler);

    virtual ~ImagingDeviceMonitor() = default;
};

}  // namespace qm
