#include "imagecore/bitmap/pinned_rows.h"

#include <bit>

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

std::optional<std::int32_t> PinnedRows::EvenStride() const {
    if (rows_.size() < 2) return 0;
    // As integers: rows that lie apart have no distance as pointers.
    const auto address = [&](std::size_t row) {
        return static_cast<std::int64_t>(std::bit_cast<std::uintptr_t>(rows_[row]));
    };
    const std::int64_t stride = address(1) - address(0);
    if (stride != static_cast<std::int32_t>(stride)) return std::nullopt;
    for (std::size_t row = 2; row < rows_.size(); ++row) {
        if (address(row) - address(row - 1) != stride) return std::nullopt;
    }
    return static_cast<std::int32_t>(stride);
}

void PinnedRows::Release() noexcept {
    for (; !rows_.empty(); rows_.pop_back()) bitmap_.UnlockScanLine(static_cast<int>(rows_.size()) - 1);
}

}  // namespace qm
