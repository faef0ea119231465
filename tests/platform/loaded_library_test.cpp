#include <gtest/gtest.h>
#include <libudev.h>

#include "platform/loaded_library.h"

namespace qm {
namespace {

using Strlen = std::size_t(const char*);

TEST(LoadedLibrary, FindsTheFunctionsOfAnInstalledOne) {
    void* const library = OpenLibrary("libc.so.6");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(FindFunction<Strlen>(library, "strlen")("four"), 4U);
    EXPECT_EQ(OpenLibrary("libquillomark-nothing.so.0"), nullptr);
}

TEST(LoadedLibraryDeathTest, EndsTheProgramForAFunctionItLacks) {
    EXPECT_DEATH(FindFunction<Strlen>(OpenLibrary("libc.so.6"), "qm_no_such_function"), "no qm_no_such_function");
    EXPECT_DEATH(FindFunction<Strlen>(nullptr, "strlen"), "no strlen");
}

// The program calls the stand-ins of the device manager's functions, which reach the library's own.
TEST(LoadedLibrary, StandsInForTheDeviceManager) {
    udev* const manager = udev_new();
    ASSERT_NE(manager, nullptr);
    udev_monitor* const monitor = udev_monitor_new_from_netlink(manager, "udev");
    if (monitor != nullptr) {
        EXPECT_GE(udev_monitor_get_fd(monitor), 0);
        udev_monitor_unref(monitor);
    }
    EXPECT_EQ(udev_unref(manager), nullptr);
}

}  // namespace
}  // namespace qm
