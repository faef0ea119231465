// How the program's allocator hands memory back to the system.
#pragma once

namespace qm {

// Large blocks get pages of their own, which go back to the system when the block is freed. Without this, the C
// library raises that size limit each time such a block is freed, serves the next ones of that size from its heap, and
// keeps those pages when they are freed: the program's resident size then settles at one level or another, some
// megabytes apart, depending on the order of its first large frees, not on what it holds. Call before starting threads.
void ReturnLargeBlocksWhenFreed();

}  // namespace qm
