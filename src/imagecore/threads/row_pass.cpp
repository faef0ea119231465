#include "imagecore/threads/row_pass.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/threads/parallel_rows.h"

namespace qm {
namespace {

std::int64_t PixelCount(const TIEBitmap& bitmap) {
    return std::int64_t{bitmap.GetWidth()} * bitmap.GetHeight();
}

}  // namespace

void RunRowPass(int rowCount, int workers, const RowWork& work, const TIEProgressEvent& progress,
                const RowPercent& percent) {
    std::vector<std::optional<RowWork>> ownWork(std::clamp(workers, 1, std::max(rowCount, 1)));
    std::atomic<int> rowsDone = 0;
    int reported = 0;
    const auto reportUpTo = [&](int done) {
        for (; reported < done; ++reported) ReportProgress(progress, percent(reported));
    };
    ParallelChunks(rowCount, workers, [&](int worker, int first, int end) {
        std::optional<RowWork>& own = ownWork[worker];
        if (!own) own.emplace(work);  // made on the worker's own thread
        for (int row = first; row < end; ++row) {
            (*own)(row);
            const int done = rowsDone.fetch_add(1, std::memory_order_relaxed) + 1;
            // The calling thread reports for all, as far as they have come.
            if (progress && worker == 0) reportUpTo(done);
        }
    });
    if (progress) reportUpTo(rowCount);
}

int WorkersFor(const TIEBitmap& bitmap) {
    return WorkersFor(bitmap, bitmap);
}

int WorkersFor(const TIEBitmap& source, const TIEBitmap& dest) {
    if (source.GetLocation() == ieTempFile || dest.GetLocation() == ieTempFile) return 1;
    return WorkersForPixels(std::max(PixelCount(source), PixelCount(dest)));
}

}  // namespace qm
