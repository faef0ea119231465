// The owner of the worker threads of one parallel operation.
#pragma once

#include <functional>
#include <future>
#include <vector>

namespace qm {

// The number of processor cores, at least 1, counted once.
int IEProcessorCount();

// Used only by the thread that owns it. The destructor waits for the workers and drops their failures.
class TIEThreadPool {
public:
    // Runs `work` on a thread of its own, at once.
    void AddAndStart(std::function<void()> work);

    // Waits until every worker has ended, then rethrows the exception of the first one that failed.
    void WaitAll();

private:
    std::vector<std::future<void>> workers_;
};

}  // namespace qm
