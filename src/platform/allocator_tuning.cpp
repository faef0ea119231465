#include "platform/allocator_tuning.h"

#include <malloc.h>

namespace qm {

void ReturnLargeBlocksWhenFreed() {
    // The C library's own starting value; setting it at all stops it from moving.
    constexpr int kOwnPagesFrom = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
}

}  // namespace qm
