#include "platform/imaging_devices.h"

#include <libudev.h>

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QSocketNotifier>

#include "platform/scoped.h"

namespace qm {
namespace {

using Monitor = CHandle<udev_monitor, udev_monitor_unref>;

constexpr const char* kDaemonSocket = "/run/udev/control";
constexpr std::string_view kStillImageInterface = ":0601";  // USB class 6, subclass 1

bool IsImagingDevice(const DeviceProperties& property) {
    if (property("SUBSYSTEM") == "video4linux") return true;
    // The interfaces of a USB device inherit its marks, and would repeat its event.
    if (property("DEVTYPE") != "usb_device") return false;
    return property("ID_GPHOTO2") == "1" || property("libsane_matched") == "yes" ||
           property("ID_USB_INTERFACES").find(kStillImageInterface) != std::string_view::npos;
}

Monitor OpenMonitor() {
    static const CHandle<udev, udev_unref> library(udev_new());  // monitors do not keep it alive
    Monitor monitor(library ? udev_monitor_new_from_netlink(library.get(), "udev") : nullptr);
    if (!monitor) return nullptr;
    for (const char* subsystem : {"usb", "video4linux"}) {
        udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), subsystem, nullptr);
    }
    return udev_monitor_enable_receiving(monitor.get()) < 0 ? nullptr : std::move(monitor);
}

class UdevMonitor final : public ImagingDeviceMonitor {
public:
    UdevMonitor(Monitor monitor, std::function<void(DeviceEvent)> handler)
        : monitor_(std::move(monitor)),
          handler_(std::move(handler)),
          notifier_(udev_monitor_get_fd(monitor_.get()), QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { Receive(); });
    }

private:
    void Receive() {
        const CHandle<udev_device, udev_device_unref> device(udev_monitor_receive_device(monitor_.get()));
        if (!device) return;
        const auto event = ToImagingDeviceEvent([&](const char* name) -> std::string_view {
            const char* value = udev_device_get_property_value(device.get(), name);
            return value ? value : "";
        });
        if (event) handler_(*event);
    }

    Monitor monitor_;
    std::function<void(DeviceEvent)> handler_;
    QSocketNotifier notifier_;
};

}  // namespace

std::optional<DeviceEvent> ToImagingDeviceEvent(const DeviceProperties& property) {
    if (!IsImagingDevice(property)) return std::nullopt;
    const std::string_view action = property("ACTION");
    if (action == "add") return DeviceEvent::ItemCreated;
    if (action == "remove") return DeviceEvent::ItemDeleted;
    if (action == "change" || action == "move") return DeviceEvent::TreeUpdated;
    return std::nullopt;
}

std::unique_ptr<ImagingDeviceMonitor> ImagingDeviceMonitor::Start(std::function<void(DeviceEvent)> handler) {
    if (!QAbstractEventDispatcher::instance() || !QFile::exists(kDaemonSocket)) return nullptr;
    Monitor monitor = OpenMonitor();
    return monitor ? std::make_unique<UdevMonitor>(std::move(monitor), std::move(handler)) : nullptr;
}

}  // namespace qm
