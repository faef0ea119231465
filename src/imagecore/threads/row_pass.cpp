#include "imagecore/threads/row_pass.h"

#include <algorithm>
#include <cstdint>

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
    ParallelRows(rowCount, workers, [&](int first, int end) {
        const RowWork ownWork = work;
        const bool reports = progress && first == 0;
        int reported = 0;
        for (int row = first; row < end; ++row) {
            ownWork(row);
            if (!reports) continue;
            // The other slices are taken to keep pace with this one.
            for (const auto done = std::int64_t{row + 1} * rowCount / end; reported < done; ++reported) {
                ReportProgress(progress, percent(reported));
            }
        }
    });
}

int WorkersFor(const TIEBitmap& bitmap) {
    return WorkersFor(bitmap, bitmap);
}

int WorkersFor(const TIEBitmap& source, const TIEBitmap& dest) {
    if (source.GetLocation() == ieTempFile || dest.GetLocation() == ieTempFile) return 1;
    return WorkersForPixels(std::max(PixelCount(source), PixelCount(dest)));
}

}  // namespace qm
