#include "imagecore/bitmap/pixel_memory.h"

#include <cstring>

namespace qm {

PixelMemory::PixelMemory(std::size_t size, TIEAllocationMode mode) {
    if (size > LargestBlock) return;
    const std::size_t padded = size + 2 * kAlignment;
    if (mode != ieamHeap) {
        block_ = mode == ieamGlobal ? IEGlobalAlloc(padded) : IEAutoAlloc(padded);
        return;
    }
    block_ = IESafeGetMem(padded);
    if (block_) std::memset(block_.get(), 0, padded);
}

}  // namespace qm
