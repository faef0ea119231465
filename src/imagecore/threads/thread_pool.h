// The owner of the worker threads of one parallel operation.
#pragma once

#include <functional>
#include <future>
#include <vector>

namespace qm {

// The number of processor cores, at least 1, counted once.
int IEProcessorCount();

// Used only by the thread that owns it. The destructor waits for the workers and drops their failures.
//
// The threads themselves are the process's, shared by all pools: one that has finished its work waits for the next,
// so that a pass starts none, and the memory that the allocator keeps for each thread is kept for few of them. When
// every thread is busy, as when a worker runs a parallel operation of its own, a pool starts one more.
class TIEThreadPool {
public:
    TIEThreadPool() = default;
    TIEThreadPool(const TIEThreadPool&) = delete;
    TIEThreadPool& operator=(const TIEThreadPool&) = delete;
    ~TIEThreadPool();

    // Runs `work` on a thread of its own, at once.
    void AddAndStart(std::function<void()> work);
    // The same for each of `works`, all handed out together: cheaper than one at a time.
    void AddAndStart(std::vector<std::function<void()>> works);

    // Waits until every worker has ended, then rethrows the exception of the first one that failed.
    void WaitAll();

private:
    std::vector<std::future<void>> workers_;
};

}  // namespace qm
