// Where the rows of a bitmap lie when they are not in a platform bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "imagecore/bitmap/data_access.h"
#include "imagecore/bitmap/pixel_memory.h"

namespace qm {

class TIEFileBuffer;

struct RowLayout {
    int RowLen = 0;
    int Height = 0;
    // In a single block the top row comes first; otherwise the bottom one does.
    bool TopDown = false;

    std::int64_t Size() const { return std::int64_t{RowLen} * Height; }
};

// Row 0 is always the top of the picture. Only a store on a file has anything to lock or release.
class RowStore {
public:
    virtual ~RowStore() = default;

    virtual std::uint8_t* Row(int row, TIEDataAccess access) = 0;
    virtual std::uint8_t* LockRow(int row, TIEDataAccess access) { return Row(row, access); }
    virtual void UnlockRow(int /*row*/) noexcept {}
    virtual void ReleaseRows() {}
    // The rows belong to somebody else.
    virtual bool IsBorrowed() const { return false; }
    // The file that holds the rows, top row first, or null.
    virtual TIEFileBuffer* File() { return nullptr; }
};

// These three answer null when the storage cannot be had. Fresh rows are zero.
std::unique_ptr<RowStore> AllocateMemoryBlock(const RowLayout& layout, TIEAllocationMode mode);
std::unique_ptr<RowStore> AllocateBlocks(const RowLayout& layout);
std::unique_ptr<RowStore> AllocateFileRows(const RowLayout& layout);

std::unique_ptr<RowStore> BorrowRows(const RowLayout& layout, std::uint8_t* data);

}  // namespace qm
