// Rows of a bitmap that stay in memory while several threads read them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace qm {

class TIEBitmap;

// Keeps all rows of a bitmap readable at once and from any thread, also when it lies on a temporary file.
class PinnedRows {
public:
    explicit PinnedRows(const TIEBitmap& bitmap);
    PinnedRows(const PinnedRows&) = delete;
    PinnedRows& operator=(const PinnedRows&) = delete;
    ~PinnedRows() { Release(); }

    const std::uint8_t* operator[](int row) const { return rows_[row]; }

    // The distance in bytes from each row to the next, if it is the same for all and fits in 32 bits.
    std::optional<std::int32_t> EvenStride() const;

private:
    void Release() noexcept;

    const TIEBitmap& bitmap_;
    std::vector<const std::uint8_t*> rows_;
};

}  // namespace qm
