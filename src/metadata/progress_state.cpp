#include "metadata/progress_state.h"

#include <utility>

namespace qm {

TIEProgressState::TIEProgressState(std::atomic<bool>& abortFlag, TIEProgressEvent onProgress)
    : OnProgress(std::move(onProgress)), AbortFlag(&abortFlag) {}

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
