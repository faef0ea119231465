#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <latch>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "imagecore/bitmap/blend.h"
#include "imagecore/library/debug_log.h"
#include "imagecore/library/settings.h"
#include "imagecore/library/startup.h"
#include "imagecore/memory/auto_alloc.h"
#include "imagecore/threads/parallel_rows.h"
#include "imagecore/threads/thread_pool.h"
#include "platform/io/file_stream.h"
#include "platform/scoped.h"

namespace qm {
namespace {

LibraryStep Traced(std::string& trace, char name) {
    return {[&trace, name] { trace += {'+', name}; }, [&trace, name] { trace += {'-', name}; }};
}

TEST(LibraryStartup, RunsItsStepsOnceAndUndoesThemInReverse) {
    std::string trace;
    IELibraryDone();
    IEGrayWeightRed = 5;
    IELibraryInit({Traced(trace, 'a'), Traced(trace, 'b')});
    EXPECT_EQ(IEGrayWeightRed, 21);
    IELibraryInit({Traced(trace, 'c')});
    IELibraryDone();
    EXPECT_EQ(trace, "+a+b");
    EXPECT_TRUE(IELibraryInitialized());
    IELibraryDone();
    EXPECT_EQ(trace, "+a+b-b-a");
    EXPECT_FALSE(IELibraryInitialized());
}

TEST(LibraryStartup, BeginsAgainAfterAFailedStep) {
    std::string trace;
    EXPECT_THROW(IELibraryInit({Traced(trace, 'a'), {.Start = [] { throw Exception("no"); }}}), Exception);
    EXPECT_FALSE(IELibraryInitialized());
    { const LibrarySession session({Traced(trace, 'a')}); }
    EXPECT_EQ(trace, "+a+a-a");
}

TEST(LibrarySettings, BlendTableRisesFromNothingToAHalf) {
    EXPECT_EQ(IEBlendCosTable.front(), 0);
    EXPECT_EQ(IEBlendCosTable.back(), 128);
    EXPECT_TRUE(std::ranges::is_sorted(IEBlendCosTable));
}

TEST(DebugLog, AppendsToAFileThatExistsAndNeverRaises) {
    const QTemporaryDir folder;
    const ScopedValue name(IEDebugLogFileName, folder.filePath("log"));
    EXPECT_NO_THROW(WriteDebugLog("lost"));
    EXPECT_FALSE(QFile::exists(IEDebugLogFileName));
    {
        const ScopedValue unwritable(IEDebugLogFileName, folder.path());  // a folder
        EXPECT_NO_THROW(WriteDebugLog("lost"));
    }
    TFileStream(IEDebugLogFileName, FileMode::Create).Close();
    WriteDebugLog("one");
    WriteDebugLog("two");
    EXPECT_THAT(std::string(AsChars(ReadFile(IEDebugLogFileName))),
                testing::MatchesRegex("[-0-9]+ [:0-9]+ : one\n[-0-9]+ [:0-9]+ : two\n"));
}

TEST(ThreadPool, WaitsForAllAndThenRaisesTheFirstFailure) {
    std::latch allRunning(3);
    std::atomic<bool> slowOneDone = false;
    TIEThreadPool pool;
    for (const char* message : {"first", "second"}) {
        pool.AddAndStart([&allRunning, message] {
            allRunning.arrive_and_wait();
            throw Exception(message);
        });
    }
    pool.AddAndStart([&] {
        allRunning.arrive_and_wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        slowOneDone = true;
    });
    EXPECT_THAT([&] { pool.WaitAll(); }, testing::ThrowsMessage<Exception>("first"));
    EXPECT_TRUE(slowOneDone);
    pool.WaitAll();
    pool.AddAndStart([] { throw Exception("dropped by the destructor"); });
}

TEST(ThreadPool, RunsABatchSideBySide) {
    // Each waits for all the others, so each needs a thread of its own.
    std::latch allRunning(5);
    std::vector<std::function<void()>> works;
    for (int i = 0; i < 5; ++i) {
        works.emplace_back([&allRunning, i] {
            allRunning.arrive_and_wait();
            if (i == 3) throw Exception("fourth");
        });
    }
    TIEThreadPool pool;
    pool.AddAndStart(std::move(works));
    EXPECT_THAT([&] { pool.WaitAll(); }, testing::ThrowsMessage<Exception>("fourth"));
}

TEST(ThreadPool, ReusesItsThreadsAndNestsWithoutWaitingForever) {
    // The workers' thread ids in the kernel's numbering, and whether each still runs once its pool is done.
    std::mutex mutex;
    std::set<pid_t> workers;
    for (int pass = 0; pass < 10; ++pass) {
        std::latch allRunning(4);
        TIEThreadPool pool;
        for (int i = 0; i < 4; ++i) {
            pool.AddAndStart([&] {
                allRunning.arrive_and_wait();
                const std::scoped_lock lock(mutex);
                workers.insert(gettid());
            });
        }
        pool.WaitAll();
    }
    EXPECT_LE(workers.size(), std::thread::hardware_concurrency() + 4);
    for (const pid_t worker : workers) {
        EXPECT_TRUE(std::filesystem::exists("/proc/self/task/" + std::to_string(worker))) << worker;
    }

    std::atomic<int> innerRuns = 0;
    TIEThreadPool outer;
    for (int i = 0; i < 4; ++i) {
        outer.AddAndStart([&] {
            TIEThreadPool inner;
            for (int j = 0; j < 4; ++j) inner.AddAndStart([&] { ++innerRuns; });
            inner.WaitAll();
        });
    }
    outer.WaitAll();
    EXPECT_EQ(innerRuns, 16);
}

TEST(ParallelRows, VisitsEveryRowOnce) {
    for (const auto& [rows, workers] : {std::pair{0, 4}, {1, 4}, {3, 8}, {100, 7}, {10, 0}}) {
        std::vector<int> visits(rows);
        ParallelRows(rows, workers, [&](int first, int end) {
            for (int row = first; row < end; ++row) ++visits[row];
        });
        EXPECT_THAT(visits, testing::Each(1));
    }
}

TEST(SystemInfo, AnswersAreSane) {
    EXPECT_GE(IEProcessorCount(), 1);
    EXPECT_LE(IEProcessorCount(), static_cast<int>(std::thread::hardware_concurrency()));
    EXPECT_GT(IEGetPhysicalMemory(true), 1 << 20);
    EXPECT_GE(IEGetPhysicalMemory(false), IEGetPhysicalMemory(true));
    EXPECT_EQ(IEAutoAlloc(SIZE_MAX), nullptr);
}

}  // namespace
}  // namespace qm
