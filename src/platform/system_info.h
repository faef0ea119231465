// What the library asks about the machine and the session that it runs in.
#pragma once

#include <cstdint>

namespace qm {

// The cores that this process may run on, at least 1. Hardware threads of one core count once.
int PhysicalCoreCount();

bool IEHasMMX();

// Total or available physical memory in bytes; 0 when the system does not tell.
std::int64_t IEGetPhysicalMemory(bool available);

// True when the display is reached over a network: forwarded X11 or a remote-desktop server.
bool IEIsRemoteSession();

// Kinds 0 to 8 name old systems that lack one feature or another. This one lacks none of them, and
// answers as a system newer than all of those.
constexpr std::uint8_t IEGetWindowsVersion() {
    return 9;
}

}  // namespace qm
