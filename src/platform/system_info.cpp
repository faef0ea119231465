#include "platform/system_info.h"

#include <sched.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <fstream>
#include <set>
#include <string>

namespace qm {
namespace {

// The hardware threads that share a core with `cpu`, as the kernel lists them; names that core.
std::string SiblingList(int cpu) {
    std::ifstream file("/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/thread_siblings_list");
    std::string siblings;
    return std::getline(file, siblings) ? siblings : std::to_string(cpu);
}

std::int64_t PagesToBytes(long pages) {
    return std::max<std::int64_t>(pages, 0) * sysconf(_SC_PAGESIZE);
}

// Free pages alone leave out the caches that the kernel gives up on demand.
std::int64_t AvailableMemory() {
    const std::string key = "MemAvailable:";
    std::ifstream file("/proc/meminfo");
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(key)) {
            return std::stoll(line.substr(key.size())) * 1024;
        }
    }
    return PagesToBytes(sysconf(_SC_AVPHYS_PAGES));
}

}  // namespace

int PhysicalCoreCount() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return 1;
    }
    std::set<std::string> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cores.insert(SiblingList(cpu));
        }
    }
    return std::max(static_cast<int>(cores.size()), 1);
}

bool IEHasMMX() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("mmx");
#else
    return false;
#endif
}

std::int64_t IEGetPhysicalMemory(bool available) {
    if (available) {
        return AvailableMemory();
    }
    static const std::int64_t total = PagesToBytes(sysconf(_SC_PHYS_PAGES));  // asked by every new bitmap
    return total;
}

bool IEIsRemoteSession() {
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray host = display.left(std::max<qsizetype>(display.lastIndexOf(':'), 0));
    const bool localSocket = host.isEmpty() || host == "unix" || host.startsWith('/');
    return !localSocket || qEnvironmentVariableIsSet("XRDP_SESSION") || qEnvironmentVariableIsSet("VNCDESKTOP");
}

}  // namespace qm
