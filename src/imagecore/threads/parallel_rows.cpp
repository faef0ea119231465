#include "imagecore/threads/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "imagecore/threads/thread_pool.h"

namespace qm {

void ParallelChunks(int rowCount, int workers, const RowChunkWork& work) {
    if (rowCount < 1) {
        return;
    }
    const int threads = std::clamp(workers, 1, rowCount);
    // Enough chunks that the last ones to be taken are small beside the whole.
    constexpr int kChunksPerWorker = 8;
    const int chunks = threads == 1 ? 1 : std::min(rowCount, threads * kChunksPerWorker);
    const auto chunkStart = [=](int chunk) { return static_cast<int>(std::int64_t{rowCount} * chunk / chunks); };

    std::atomic<int> nextChunk = 0;
    const auto takeChunks = [&](int worker) {
        for (int chunk; (chunk = nextChunk.fetch_add(1, std::memory_order_relaxed)) < chunks;) {
            work(worker, chunkStart(chunk), chunkStart(chunk + 1));
        }
    };
    TIEThreadPool pool;
    if (threads > 1) {
        std::vector<std::function<void()>> helpers;
        for (int worker = 1; worker < threads; ++worker)
            helpers.emplace_back([&takeChunks, worker] { takeChunks(worker); });
        pool.AddAndStart(std::move(helpers));
    }
    takeChunks(0);
    pool.WaitAll();
}

void ParallelRows(int rowCount, int workers, const RowSliceWork& work) {
    ParallelChunks(rowCount, workers, [&](int, int first, int end) { work(first, end); });
}

int WorkersForPixels(std::int64_t pixels) {
    // Starting a thread costs about as much as simple work on this many pixels.
    constexpr std::int64_t kPixelsPerWorker = 65'536;
    return static_cast<int>(std::clamp<std::int64_t>(pixels / kPixelsPerWorker, 1, IEProcessorCount()));
}

}  // namespace qm
