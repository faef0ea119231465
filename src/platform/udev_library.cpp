// The device manager's library, loaded at its first use: it costs a start some 0.5 ms, while only the watching of
// imaging devices needs it.
#include <libudev.h>

#include "platform/loaded_library.h"

namespace {

void* Udev() {
    static void* const library = qm::OpenLibrary("libudev.so.1");
    return library;
}

}  // namespace

// The program's first call, which answers null without the library.
extern "C" struct udev* udev_new() {
    if (Udev() == nullptr) return nullptr;
    static decltype(&::udev_new) const real = qm::FindFunction<decltype(::udev_new)>(Udev(), "udev_new");
    return real();
}

// clang-format off
QM_STAND_IN(Udev(), const char*, udev_device_get_property_value, (struct udev_device* udev_device, const char* key),
            (udev_device, key))
QM_STAND_IN(Udev(), struct udev_device*, udev_device_unref, (struct udev_device* udev_device), (udev_device))
QM_STAND_IN(Udev(), int, udev_monitor_enable_receiving, (struct udev_monitor* udev_monitor), (udev_monitor))
QM_STAND_IN(Udev(), int, udev_monitor_filter_add_match_subsystem_devtype,
            (struct udev_monitor* udev_monitor, const char* subsystem, const char* devtype),
            (udev_monitor, subsystem, devtype))
QM_STAND_IN(Udev(), int, udev_monitor_get_fd, (struct udev_monitor* udev_monitor), (udev_monitor))
QM_STAND_IN(Udev(), struct udev_monitor*, udev_monitor_new_from_netlink, (struct udev* udev, const char* name),
            (udev, name))
QM_STAND_IN(Udev(), struct udev_device*, udev_monitor_receive_device, (struct udev_monitor* udev_monitor),
            (udev_monitor))
QM_STAND_IN(Udev(), struct udev_monitor*, udev_monitor_unref, (struct udev_monitor* udev_monitor), (udev_monitor))
QM_STAND_IN(Udev(), struct udev*, udev_unref, (struct udev* udev), (udev))
// clang-format on
