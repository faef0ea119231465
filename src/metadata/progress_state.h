// The record through which a reader or writer reports progress and failure, and learns that it should stop.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "imagecore/progress.h"

namespace qm {

// Why an operation gave up: the first reason that was told, for whoever reports the failure. A reader on an I/O
// thread may tell it while the caller asks.
class AbortReason {
public:
    // Keeps `reason` unless one was told before.
    void Tell(const QString& reason);
    // The same for a reader's refusal of input that is no file of its format (ForeignInput).
    void TellForeign(const QString& reason);
    QString Text() const;
    // The reason kept was told by TellForeign.
    bool IsForeign() const;
    void Clear();

private:
    void Keep(const QString& reason, bool isForeign);

    mutable std::mutex mutex_;
    QString text_;
    bool isForeign_ = false;
};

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
    // `reason`, when there is one, hears why the work was given up.
    explicit TIEProgressState(std::atomic<bool>& abortFlag, TIEProgressEvent onProgress = {},
                              AbortReason* reason = nullptr);
    TIEProgressState(const TIEProgressState&) = delete;
    TIEProgressState& operator=(const TIEProgressState&) = delete;

    // A record that shares this one's abort flag and reason, and reports to `onProgress`.
    TIEProgressState Sharing(TIEProgressEvent onProgress) const {
        return TIEProgressState(*AbortFlag, std::move(onProgress), Reason);
    }
    // The same, reporting to nobody.
    TIEProgressState Silent() const { return Sharing({}); }

    bool Aborted() const { return AbortFlag->load(std::memory_order_relaxed); }
    void Abort() { *AbortFlag = true; }
    // Gives up, and says why: "The file is cut short", not "Cannot load".
    void Abort(const QString& reason);
    // Gives up on input that is no file of the reader's format: "Not a PCX image".
    void AbortAsForeign(const QString& reason);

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
    AbortReason* Reason = nullptr;  // null: nobody asks

private:
    std::atomic<bool> ownFlag_ = false;
    int lastPercent_ = -1;
};

}  // namespace qm
