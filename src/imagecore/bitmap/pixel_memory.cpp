#include "imagecore/bitmap/pixel_memory.h"

#include <sys/mman.h>

#include <cstring>
#include <memory>

namespace qm {
namespace {

// Faulting a large picture in page by page takes longer than most of what is then done to it. This is only a hint.
void PreferHugePages(void* block, std::size_t size) {
    constexpr std::size_t kHugePage = 2 << 20;
    if (block && std::align(kHugePage, kHugePage, block, size)) madvise(block, size - size % kHugePage, MADV_HUGEPAGE);
}

}  // namespace

PixelMemory::PixelMemory(std::size_t size, TIEAllocationMode mode) {
    if (size > LargestBlock) return;
    const std::size_t padded = size + 2 * kAlignment;
    if (mode != ieamHeap) {
        // NOLINTNEXTLINE(clang-analyzer-unix.Malloc): the block owns the memory and frees it.
        block_ = mode == ieamGlobal ? IEGlobalAlloc(padded) : IEAutoAlloc(padded);
        PreferHugePages(block_.get(), padded);
        return;
    }
    block_ = IESafeGetMem(padded);
    if (block_) std::memset(block_.get(), 0, padded);
}

}  // namespace qm
