#include "imagecore/bitmap/pinned_rows.h"

#include "imagecore/bitmap/bitmap.h"

namespace qm {

PinnedRows::PinnedRows(const TIEBitmap& bitmap) : bitmap_(bitmap) {
    const int height = bitmap.GetHeight();
    rows_.reserve(height);
    try {
        for (int row = 0; row < height; ++row) rows_.push_back(bitmap.GetScanLineLocked(row));
    } catch (...) {
        Release();
        throw;
    }
}

void PinnedRows::Release() noexcept {
    for (; !rows_.empty(); rows_.pop_back()) bitmap_.UnlockScanLine(static_cast<int>(rows_.size()) - 1);
}

}  // namespace qm
