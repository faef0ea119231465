// One block of memory for pixel rows: zeroed, aligned to 64 bytes and with slack behind its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "imagecore/memory/auto_alloc.h"

namespace qm {

// Where the block comes from: the heap, pages of its own, or whichever suits its size.
enum TIEAllocationMode : std::uint8_t { ieamHeap, ieamGlobal, ieamAuto };

class PixelMemory {
public:
    // Larger blocks are refused, as they would be in a fragmented address space.
    static inline std::size_t LargestBlock = std::numeric_limits<std::ptrdiff_t>::max();

    PixelMemory() = default;
    // Data is null when the block cannot be had.
    PixelMemory(std::size_t size, TIEAllocationMode mode);

    std::uint8_t* Data() const {
        return block_.get() + (-reinterpret_cast<std::uintptr_t>(block_.get()) & (kAlignment - 1));
    }

private:
    static constexpr std::size_t kAlignment = 64;

    MemoryBlock block_;
};

}  // namespace qm
