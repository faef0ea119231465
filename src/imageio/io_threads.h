// The threads on which an I/O component runs its asynchronous calls, one thread for each call.
#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace qm {

class IOThreadList {
public:
    IOThreadList() = default;
    IOThreadList(const IOThreadList&) = delete;
    IOThreadList& operator=(const IOThreadList&) = delete;
    ~IOThreadList() { Wait(); }

    // `call` must not throw. What it has captured lives until it has returned.
    void Start(std::function<void()> call);

    bool HasCurrentThread() const;

    // Returns once no call is running, apart from the caller's own.
    void Wait();

private:
    struct TIEIOThread {
        std::thread Thread;
        bool Finished = false;
    };

    void Execute(TIEIOThread& thread, std::function<void()> call);
    void JoinFinished();

    mutable std::mutex mutex_;
    std::condition_variable threadFinished_;
    std::list<TIEIOThread> threads_;
};

}  // namespace qm
