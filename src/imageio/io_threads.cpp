#include "imageio/io_threads.h"

#include <algorithm>
#include <utility>

namespace qm {

void IOThreadList::Start(std::function<void()> call) {
    const std::scoped_lock lock(mutex_);
    JoinFinished();
    std::list<TIEIOThread> entry(1);  // joins the list only if the thread comes to be
    entry.front().Thread = std::thread(&IOThreadList::Execute, this, std::ref(entry.front()), std::move(call));
    threads_.splice(threads_.end(), entry);
}

void IOThreadList::Execute(TIEIOThread& thread, std::function<void()> call) {
    std::exchange(call, nullptr)();
    const std::scoped_lock lock(mutex_);
    thread.Finished = true;
    threadFinished_.notify_all();
}

bool IOThreadList::HasCurrentThread() const {
    const std::scoped_lock lock(mutex_);
    return std::ranges::any_of(
        threads_, [](const TIEIOThread& thread) { return thread.Thread.get_id() == std::this_thread::get_id(); });
}

void IOThreadList::Wait() {
    std::unique_lock lock(mutex_);
    threadFinished_.wait(lock, [this] {
        return std::ranges::all_of(threads_, [](const TIEIOThread& thread) {
            return thread.Finished || thread.Thread.get_id() == std::this_thread::get_id();
        });
    });
    JoinFinished();
}

// A finished thread needs the lock no more, so it can be joined under it.
void IOThreadList::JoinFinished() {
    threads_.remove_if([](TIEIOThread& thread) {
        if (thread.Finished) thread.Thread.join();
        return thread.Finished;
    });
}

}  // namespace qm
