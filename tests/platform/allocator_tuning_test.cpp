#include "platform/allocator_tuning.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

// The address sanitizer brings an allocator of its own, which keeps freed blocks in quarantine; the tuning is the C
// library's, and so is this test.
#ifndef __SANITIZE_ADDRESS__

namespace qm {
namespace {

std::int64_t ResidentBytes() {
    std::ifstream pages("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    pages >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// A block of a captured screen's size, filled and freed.
void FillAndFree() {
    constexpr std::size_t kBlockBytes = 1920 * 1080 * 4;
    auto* block = static_cast<char*>(std::malloc(kBlockBytes));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlockBytes);
    asm volatile("" : : "r"(block) : "memory");  // the filling must happen
    std::free(block);
}

TEST(AllocatorTuning, FreedLargeBlocksLeaveTheResidentSizeAsItWas) {
    ReturnLargeBlocksWhenFreed();
    FillAndFree();  // left to itself, the allocator would raise its limit for blocks of their own here
    const std::int64_t before = ResidentBytes();
    FillAndFree();
    EXPECT_LT(ResidentBytes() - before, 1 << 20);
}

}  // namespace
}  // namespace qm

#endif
