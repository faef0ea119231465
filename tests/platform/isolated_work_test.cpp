#include "platform/isolated_work.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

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

TEST(IsolatedWork, RunningOffTheResultIsAFailureAndSpoilsNoOtherResult) {
    IsolatedWork before(4096), work(4096), after(4096);
    for (const int step : {1, -1}) {
        const auto overrun = [step](ByteSpan result) -> bool {
            for (volatile std::uint8_t* byte = result.data();; byte += step) *byte = 0xFF;
        };
        EXPECT_FALSE(work.Run(overrun, 600s));
    }
    EXPECT_EQ(ToBytes(before.Result()), Bytes(4096));
    EXPECT_EQ(ToBytes(after.Result()), Bytes(4096));
}

TEST(IsolatedWork, ThreadsRunTheirOwnWorkSideBySide) {
    std::atomic<int> rightResults = 0;
    std::vector<std::jthread> threads;
    for (int id = 1; id <= 4; ++id) {
        threads.emplace_back([&, id] {
            for (int turn = 0; turn < 10; ++turn) {
                IsolatedWork work(1);
                const bool succeeded = work.Run([&](ByteSpan result) { return (result[0] = id) % 2 == 0; }, 600s);
                rightResults += succeeded == (id % 2 == 0) && work.Result()[0] == id;
            }
        });
    }
    threads.clear();
    EXPECT_EQ(rightResults, 40);
}

}  // namespace
}  // namespace qm
