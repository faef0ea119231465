#include "metadata/progress_state.h"

#include <utility>

namespace qm {

void AbortReason::Tell(const QString& reason) {
    Keep(reason, false);
}

void AbortReason::TellForeign(const QString& reason) {
    Keep(reason, true);
}

void AbortReason::Keep(const QString& reason, bool isForeign) {
    const std::scoped_lock lock(mutex_);
    if (!text_.isEmpty()) return;
    text_ = reason;
    isForeign_ = isForeign;
}

QString AbortReason::Text() const {
    const std::scoped_lock lock(mutex_);
    return text_;
}

bool AbortReason::IsForeign() const {
    const std::scoped_lock lock(mutex_);
    return isForeign_ && !text_.isEmpty();
}

void AbortReason::Clear() {
    const std::scoped_lock lock(mutex_);
    text_.clear();
    isForeign_ = false;
}

TIEProgressState::TIEProgressState(std::atomic<bool>& abortFlag, TIEProgressEvent onProgress, AbortReason* reason)
    : OnProgress(std::move(onProgress)), AbortFlag(&abortFlag), Reason(reason) {}

void TIEProgressState::Abort(const QString& reason) {
    if (Reason) Reason->Tell(reason);
    Abort();
}

void TIEProgressState::AbortAsForeign(const QString& reason) {
    if (Reason) Reason->TellForeign(reason);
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
