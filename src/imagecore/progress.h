// How long operations tell their caller how far they are.
#pragma once

#include <algorithm>
#include <functional>

namespace qm {

// Called with a percentage, always on the thread that started the operation. May be empty.
using TIEProgressEvent = std::function<void(int percent)>;

// Calls `progress`, if there is one, with `percent` truncated and limited to 100.
inline void ReportProgress(const TIEProgressEvent& progress, double percent) {
    if (progress) progress(static_cast<int>(std::min(percent, 100.0)));
}

// Passes on only the percentages that differ from the one before.
inline TIEProgressEvent OnlyChanges(TIEProgressEvent progress) {
    if (!progress) return {};
    return [progress = std::move(progress), last = -1](int percent) mutable {
        if (percent == last) return;
        last = percent;
        progress(percent);
    };
}

}  // namespace qm
