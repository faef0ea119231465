#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace qm {
namespace {

using Clock = std::chrono::steady_clock;

TEST(Clipboard, OpensAtOnceOnTheUiThreadAndGivesUpElsewhereAfterTenTries) {
    const auto start = Clock::now();
    EXPECT_TRUE(IEOpenClipboard());
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(20));

    bool opened = true;
    Clock::duration waited{};
    std::thread([&] {
        const auto begun = Clock::now();
        opened = IEOpenClipboard();
        waited = Clock::now() - begun;
    }).join();
    EXPECT_FALSE(opened);
    EXPECT_GE(waited, std::chrono::milliseconds(9 * 20));
}

}  // namespace
}  // namespace qm
