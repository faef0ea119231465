#include "imagecore/threads/thread_pool.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "imagecore/library/settings.h"
#include "platform/system_info.h"

namespace qm {
namespace {

// The threads that every pool hands its work to. Each waits for work when it has none, for as long as the process
// runs.
class WorkerThreads {
public:
    // Never destroyed: its threads may still wait on it while the process's statics go.
    static WorkerThreads& Shared() {
        static WorkerThreads* const shared = new WorkerThreads;
        return *shared;
    }

    // Hands out every piece of work at once, so that no thread waits for the caller to hand out the next.
    std::vector<std::future<void>> Run(std::vector<std::function<void()>> works) {
        std::vector<std::future<void>> done;
        done.reserve(works.size());
        int woken = 0;
        std::unique_lock lock(mutex_);
        for (std::function<void()>& work : works) {
            work_.push_back({std::move(work), {}});
            done.push_back(work_.back().Done.get_future());
            // Every task waiting has a thread waiting for it, so that no task waits for another to end.
            if (work_.size() > waiting_) {
                std::thread([this] { Serve(); }).detach();
            } else {
                ++woken;
            }
        }
        // Woken after the lock is let go, a thread finds it free.
        lock.unlock();
        for (int i = 0; i < woken; ++i) workArrived_.notify_one();
        return done;
    }

private:
    struct Task {
        std::function<void()> Work;
        std::promise<void> Done;
    };

    [[noreturn]] void Serve() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        for (;;) {
            workArrived_.wait(lock, [&] { return !work_.empty(); });
            --waiting_;
            Task task = std::move(work_.front());
            work_.pop_front();
            lock.unlock();
            std::exception_ptr failure;
            try {
                task.Work();
            } catch (...) {
                failure = std::current_exception();
            }
            task.Work = nullptr;  // what the work holds goes before its pool hears that it has ended
            lock.lock();
            // Counted as waiting before that, so that the pool's next work finds this thread free.
            ++waiting_;
            if (failure) {
                task.Done.set_exception(failure);
            } else {
                task.Done.set_value();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable workArrived_;
    std::deque<Task> work_;
    std::size_t waiting_ = 0;
};

}  // namespace

int IEProcessorCount() {
    if (IEProcessorCountCache == -1) {
        IEProcessorCountCache = PhysicalCoreCount();
    }
    return IEProcessorCountCache;
}

TIEThreadPool::~TIEThreadPool() {
    for (const std::future<void>& worker : workers_) worker.wait();
}

void TIEThreadPool::AddAndStart(std::function<void()> work) {
    std::vector<std::function<void()>> one;
    one.push_back(std::move(work));
    AddAndStart(std::move(one));
}

void TIEThreadPool::AddAndStart(std::vector<std::function<void()>> works) {
    for (std::future<void>& started : WorkerThreads::Shared().Run(std::move(works))) {
        workers_.push_back(std::move(started));
    }
}

void TIEThreadPool::WaitAll() {
    // All have ended before the first failure leaves: they may work on what the caller holds.
    for (const std::future<void>& worker : workers_) worker.wait();
    for (std::future<void>& worker : std::exchange(workers_, {})) worker.get();
}

}  // namespace qm
