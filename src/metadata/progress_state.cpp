#include "metadata/progress_state.h"

#include <utility>

namespace qm {

void AbortReason::Tell(const QString& reason) {
    const std::scoped_lock lock(mutex_);
    if (text_.isEmpty()) text_ = reason;
}

QString AbortReason::Text() const {
    const std::scoped_lock lock(mutex_);
    return text_;
}

void AbortReason::Clear() {
    const std::scoped_lock lock(mutex_);
    text_.clear();
}

TIEProgressState::TIEProgressState(std::atomic<bool>& abortFlag, TIEProgressEvent onProgress, AbortReason* reason)
    : OnProgress(std::move(onProgress)), AbortFlag(&abortFlag), Reason(reason) {}

void TIEProgressState::Abort(const QString& reason) {
    if (Reason) Reason->Tell(reason);
    Abort();
}

void TIEProgressState::Begin(std::int64_t units) {
    RowCounter = 0;
    PercentPerRow = units > 0 ? 100.0 / static_cast<double>(units) : 0;
}

void TIEProgressState::Advance(int units) {
    RowCounter += units;
    Report(static_cast<int>(RowCounter * PercentPerRow));
}

void TIEProgressState::Report(int percent) {
    if (OnProgress && std::exchange(lastPercent_, percent) != percent) OnProgress(percent);
}

}  // namespace qm
