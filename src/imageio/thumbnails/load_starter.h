// TIEStarter: a queue of thumbnails to load, a few at a time, each on a thread of its own.
#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <list>
#include <thread>

#include "imageio/thumbnails/thumbnail_loading.h"
#include "platform/io/file_stream.h"

namespace qm {

// Names whom a picture is for. Unlike an index it stays true while others come and go.
enum class LoadKey : std::uint64_t {};

// The starter belongs to the thread that made it and is driven by that thread's event loop. A load shares nothing
// with it but its result, and counts as running until that has been taken, so results cannot pile up.
class TIEStarter {
public:
    TIEStarter();

    int ThreadPoolSize = 5;
    // Not for a load that was cancelled.
    std::function<void(LoadKey key, LoadedPicture picture)> OnLoadFinished;

    // Puts a load at `position` in the queue, or moves it there, unless it is running. Negative: at the end.
    void EnqueueLoad(LoadKey key, ThumbnailRequest request, int position);
    // Drops those of the queued loads that are not wanted, and cancels such running ones.
    void PruneQueue(const std::function<bool(LoadKey)>& isWanted);
    void RemoveFromQueues(LoadKey key);
    // Gives the running loads a second to stop.
    void CancelImageLoads();

    int RunningCount() const { return static_cast<int>(running_.size()); }

private:
    struct QueuedLoad {
        LoadKey Key;
        ThumbnailRequest Request;
    };

    struct RunningLoad {
        LoadKey Key;
        std::future<LoadedPicture> Result;
        std::jthread Thread;

        bool IsCancelled() const { return Thread.get_stop_token().stop_requested(); }
    };

    void StartQueuedLoads();
    void CleanFinishedLoads();

    THandleStream doorbell_;  // an eventfd that every load rings when it ends
    QSocketNotifier doorbellListener_;
    std::deque<QueuedLoad> queue_;
    std::list<RunningLoad> running_;  // last, as destroying it stops and joins the threads
};

}  // namespace qm
