#include "imagecore/threads/thread_pool.h"

#include <utility>

#include "imagecore/library/settings.h"
#include "platform/system_info.h"

namespace qm {

int IEProcessorCount() {
    if (IEProcessorCountCache == -1) {
        IEProcessorCountCache = PhysicalCoreCount();
    }
    return IEProcessorCountCache;
}

void TIEThreadPool::AddAndStart(std::function<void()> work) {
    workers_.push_back(std::async(std::launch::async, std::move(work)));
}

void TIEThreadPool::WaitAll() {
    // When one worker's exception leaves, the futures of the others wait for them as they are destroyed.
    for (std::future<void>& worker : std::exchange(workers_, {})) {
        worker.get();
    }
}

}  // namespace qm
