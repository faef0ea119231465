#include "imagecore/bitmap/row_store.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "imagecore/bitmap/file_buffer.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

class SingleBlock final : public RowStore {
public:
    SingleBlock(const RowLayout& layout, std::uint8_t* data, PixelMemory owned)
        : owned_(std::move(owned)),
          top_(layout.TopDown ? data : data + layout.Size() - layout.RowLen),
          stride_(layout.TopDown ? layout.RowLen : -layout.RowLen) {}

    std::uint8_t* Row(int row, TIEDataAccess) override { return top_ + row * stride_; }
    bool IsBorrowed() const override { return !owned_.Data(); }

private:
    PixelMemory owned_;
    std::uint8_t* top_;
    std::ptrdiff_t stride_;
};

class RowBlocks final : public RowStore {
public:
    RowBlocks(int rowLen, int rowsPerBlock) : rowLen_(rowLen), rowsPerBlock_(rowsPerBlock) {}

    std::int64_t BlockSize() const { return rowLen_ * rowsPerBlock_; }

    bool Allocate(std::int64_t blockCount) {
        while (std::ssize(blocks_) < blockCount) {
            if (!blocks_.emplace_back(BlockSize(), ieamGlobal).Data()) return false;
        }
        return true;
    }

    std::uint8_t* Row(int row, TIEDataAccess) override {
        return blocks_[row / rowsPerBlock_].Data() + row % rowsPerBlock_ * rowLen_;
    }

private:
    std::int64_t rowLen_;
    int rowsPerBlock_;
    std::vector<PixelMemory> blocks_;
};

class FileRows final : public RowStore {
public:
    explicit FileRows(int rowLen) : rowLen_(rowLen) {}

    std::uint8_t* Row(int row, TIEDataAccess access) override {
        if (!current_ || current_->row != row || !(access - current_->access).IsEmpty()) {
            ReleaseCurrent();
            current_ = Map(row, access);
        }
        return current_->bytes;
    }

    std::uint8_t* LockRow(int row, TIEDataAccess access) override {
        ReleaseCurrent();
        return locked_.emplace_back(Map(row, access)).bytes;
    }

    // Unlocking happens in destructors, so a failed write is kept for the next access to report.
    void UnlockRow(int row) noexcept override {
        const auto found = std::ranges::find(locked_.rbegin(), locked_.rend(), row, &MappedRow::row);
        if (found == locked_.rend()) return;
        const std::uint8_t* bytes = found->bytes;
        locked_.erase(std::prev(found.base()));
        try {
            file_.UnmapWindow(bytes);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    void ReleaseRows() override {
        ReleaseCurrent();
        locked_.clear();
        file_.UnmapAll();
    }

    TIEFileBuffer* File() override { return &file_; }

private:
    struct MappedRow {
        int row;
        TIEDataAccess access;
        std::uint8_t* bytes;
    };

    MappedRow Map(int row, TIEDataAccess access) {
        return {row, access, file_.MapWindow(access, row * rowLen_, rowLen_)};
    }

    void ReleaseCurrent() {
        if (const auto released = std::exchange(current_, std::nullopt)) file_.UnmapWindow(released->bytes);
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

    std::int64_t rowLen_;
    TIEFileBuffer file_;
    std::optional<MappedRow> current_;
    std::vector<MappedRow> locked_;
    std::exception_ptr failure_;
};

}  // namespace

std::unique_ptr<RowStore> AllocateMemoryBlock(const RowLayout& layout, TIEAllocationMode mode) {
    PixelMemory memory(layout.Size(), mode);
    std::uint8_t* data = memory.Data();
    if (!data) return nullptr;
    return std::make_unique<SingleBlock>(layout, data, std::move(memory));
}

std::unique_ptr<RowStore> AllocateBlocks(const RowLayout& layout) {
    constexpr std::int64_t kFewestBlocks = 4;
    constexpr std::int64_t kSmallestBlock = 10 << 20;
    std::int64_t count = kFewestBlocks;
    do {
        const auto rowsPerBlock = static_cast<int>(CeilDiv<std::int64_t>(layout.Height, count));
        auto blocks = std::make_unique<RowBlocks>(layout.RowLen, rowsPerBlock);
        if (count > kFewestBlocks && blocks->BlockSize() < kSmallestBlock) break;
        if (blocks->Allocate(count)) return blocks;
        count *= 2;
    } while (count < layout.Height);
    return nullptr;
}

std::unique_ptr<RowStore> AllocateFileRows(const RowLayout& layout) {
    auto rows = std::make_unique<FileRows>(layout.RowLen);
    if (!rows->File()->AllocateFile("IMG", true, layout.Size())) return nullptr;
    return rows;
}

std::unique_ptr<RowStore> BorrowRows(const RowLayout& layout, std::uint8_t* data) {
    return std::make_unique<SingleBlock>(layout, data, PixelMemory());
}

}  // namespace qm
