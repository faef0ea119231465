#include "platform/isolated_work.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace qm {
namespace {

using namespace std::chrono_literals;

TEST(IsolatedWork, OnlyTheResultComesBack) {
    IsolatedWork work(3);
    int outside = 0;
    EXPECT_TRUE(work.Run([&](ByteSpan result) { return (outside = result[2] = 7) > 0; }, 600s));
    EXPECT_EQ(ToBytes(work.Result()), (Bytes{0, 0, 7}));
    EXPECT_EQ(outside, 0);
}

TEST(IsolatedWork, ACrashAnExceptionAndAHangAreFailures) {
    IsolatedWork work(0);
    EXPECT_FALSE(work.Run([](ByteSpan) -> bool { std::abort(); }, 600s));
    EXPECT_FALSE(work.Run([](ByteSpan) -> bool { throw 1; }, 600s));
    EXPECT_FALSE(work.Run([](ByteSpan) { return pause() != 0; }, 1s));
}

}  // namespace
}  // namespace qm
