#include "imagecore/threads/parallel_rows.h"

#include <algorithm>

#include "imagecore/threads/thread_pool.h"

namespace qm {

void ParallelRows(int rowCount, int workers, const RowSliceWork& work) {
    if (rowCount < 1) {
        return;
    }
    const int slices = std::clamp(workers, 1, rowCount);
    const auto sliceStart = [=](int slice) { return static_cast<int>(std::int64_t{rowCount} * slice / slices); };

    TIEThreadPool pool;
    for (int slice = 1; slice < slices; ++slice) {
        pool.AddAndStart([&work, first = sliceStart(slice), end = sliceStart(slice + 1)] { work(first, end); });
    }
    work(0, sliceStart(1));
    pool.WaitAll();
}

int WorkersForPixels(std::int64_t pixels) {
    // Starting a thread costs about as much as simple work on this many pixels.
    constexpr std::int64_t kPixelsPerWorker = 65'536;
    return static_cast<int>(std::clamp<std::int64_t>(pixels / kPixelsPerWorker, 1, IEProcessorCount()));
}

}  // namespace qm
