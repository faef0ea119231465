// The record through which a reader or writer reports progress and failure, and learns that it should stop.
#pragma once

#include <atomic>
#include <cstdint>

#include "imagecore/progress.h"

namespace qm {

// The usual loop:
//
//     progress.Begin(height);
//     for (int y = 0; y < height && !progress.Aborted(); ++y) {
//         ...
//         progress.Advance();
//     }
struct TIEProgressState {
    // A record with an abort flag of its own, for a nested read or write whose failure is not the caller's.
    TIEProgressState() = default;
    explicit TIEProgressState(std::atomic<bool>& abortFlag, TIEProgressEvent onProgress = {});
    TIEProgressState(const TIEProgressState&) = delete;
    TIEProgressState& operator=(const TIEProgressState&) = delete;

    // A record that shares this one's abort flag and reports to nobody.
    TIEProgressState Silent() const { return TIEProgressState(*AbortFlag); }

    bool Aborted() const { return AbortFlag->load(std::memory_order_relaxed); }
    void Abort() { *AbortFlag = true; }

    // Starts counting towards `units` rows, strips or images.
    void Begin(std::int64_t units);
    void Advance(int units = 1);
    // Calls OnProgress unless `percent` is what it was told last.
    void Report(int percent);

    TIEProgressEvent OnProgress;
    int RowCounter = 0;
    double PercentPerRow = 0;
    double PercentPerBlock = 0;
    std::atomic<bool>* AbortFlag = &ownFlag_;

private:
    std::atomic<bool> ownFlag_ = false;
    int lastPercent_ = -1;
};

}  // namespace qm
