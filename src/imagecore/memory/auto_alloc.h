// Large memory blocks whose allocation may fail without an exception, so that callers can fall back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace qm {

struct IEAutoFree {
    void operator()(void* block) const { std::free(block); }
};

// Null when the memory could not be had.
using MemoryBlock = std::unique_ptr<std::uint8_t[], IEAutoFree>;

// A heap block of undefined content.
inline MemoryBlock IESafeGetMem(std::size_t size) {
    return MemoryBlock(static_cast<std::uint8_t*>(std::malloc(size)));
}

// A zero-filled block. Large ones are fresh pages of the system, which cost nothing until they are touched.
inline MemoryBlock IEGlobalAlloc(std::size_t size) {
    return MemoryBlock(static_cast<std::uint8_t*>(std::calloc(size, 1)));
}

// A zero-filled block with a little slack for readers that fetch whole words. The C library itself
// takes small blocks from the heap and large ones from the system.
inline MemoryBlock IEAutoAlloc(std::size_t size) {
    constexpr std::size_t kSlack = 4;
    return size > PTRDIFF_MAX - kSlack ? nullptr : IEGlobalAlloc(size + kSlack);
}

}  // namespace qm
