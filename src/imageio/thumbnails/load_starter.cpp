#include "imageio/thumbnails/load_starter.h"

#include <sys/eventfd.h>

#include <algorithm>
#include <chrono>

#include "imageio/lumivex_io.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

void ReduceToThumbnail(TIEBitmap& picture, QSize box) {
    if (picture.GetPixelFormat() != ie1g) picture.SetPixelFormat(ie24RGB);
    if (auto thumbnail = MakeThumbnail(picture, box)) picture = std::move(*thumbnail);
}

LoadedPicture LoadInBackground(std::stop_token cancelled, const ThumbnailRequest& request) try {
    TLumivexIO io;
    // A load begins by clearing the flag, so setting it once from outside could come too early.
    io.OnProgress = [&](int) {
        if (cancelled.stop_requested()) io.Aborting = true;
    };
    LoadedPicture loaded = LoadPicture(io, request);
    if (request.Reduced && !loaded.Failed) ReduceToThumbnail(loaded.Bitmap, request.ThumbSize);
    return loaded;
} catch (const std::exception&) {
    return {};
}

}  // namespace

TIEStarter::TIEStarter()
    : doorbell_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      doorbellListener_(doorbell_.GetHandle(), QSocketNotifier::Read) {
    QObject::connect(&doorbellListener_, &QSocketNotifier::activated, [this] {
        eventfd_t rings = 0;
        eventfd_read(doorbell_.GetHandle(), &rings);
        CleanFinishedLoads();
        StartQueuedLoads();
    });
}

void TIEStarter::EnqueueLoad(LoadKey key, ThumbnailRequest request, int position) {
    const auto isRunning = [key](const RunningLoad& load) { return load.Key == key && !load.IsCancelled(); };
    if (std::ranges::any_of(running_, isRunning)) return;
    if (const auto queued = std::ranges::find(queue_, key, &QueuedLoad::Key); queued != queue_.end()) {
        if (position < 0) return;
        queue_.erase(queued);
    }
    const bool atEnd = position < 0 || position > std::ssize(queue_);
    queue_.insert(atEnd ? queue_.end() : queue_.begin() + position, {key, std::move(request)});
    StartQueuedLoads();
}

void TIEStarter::PruneQueue(const std::function<bool(LoadKey)>& isWanted) {
    std::erase_if(queue_, [&](const QueuedLoad& load) { return !isWanted(load.Key); });
    for (RunningLoad& load : running_) {
        if (!isWanted(load.Key)) load.Thread.request_stop();
    }
}

void TIEStarter::RemoveFromQueues(LoadKey key) {
    PruneQueue([key](LoadKey other) { return other != key; });
}

void TIEStarter::CancelImageLoads() {
    PruneQueue([](LoadKey) { return false; });
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    for (const RunningLoad& load : running_) load.Result.wait_until(deadline);
    CleanFinishedLoads();
}

void TIEStarter::StartQueuedLoads() {
    while (!queue_.empty() && RunningCount() < ThreadPoolSize) {
        std::promise<LoadedPicture> promise;
        std::future<LoadedPicture> result = promise.get_future();
        std::jthread thread([promise = std::move(promise), request = queue_.front().Request,
                             doorbell = doorbell_.GetHandle()](const std::stop_token& cancelled) mutable {
            promise.set_value(LoadInBackground(cancelled, request));
            eventfd_write(doorbell, 1);
        });
        running_.push_back({queue_.front().Key, std::move(result), std::move(thread)});
        queue_.pop_front();
    }
}

// The handler may call back, so each load leaves the list before it is told of.
void TIEStarter::CleanFinishedLoads() {
    const auto hasEnded = [](const RunningLoad& load) { return load.Result.wait_for(0s) == std::future_status::ready; };
    while (true) {
        const auto ended = std::ranges::find_if(running_, hasEnded);
        if (ended == running_.end()) return;
        RunningLoad load = std::move(*ended);
        running_.erase(ended);
        if (!load.IsCancelled() && OnLoadFinished) OnLoadFinished(load.Key, load.Result.get());
    }
}

}  // namespace qm
