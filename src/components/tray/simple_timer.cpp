#include "components/tray/simple_timer.h"

#include <utility>

#include "components/notify_event.h"

namespace qm {

TSimpleTimer::TSimpleTimer(int interval, std::function<void()> onTimer)
    : interval_(interval), onTimer_(std::move(onTimer)) {
    timer_.callOnTimeout([this] { FireEvent(onTimer_); });
}

bool TSimpleTimer::Start() {
    if (interval_ <= 0) return false;
    timer_.start(interval_);
    enabled_ = true;
    return true;
}

bool TSimpleTimer::Stop(bool disable) {
    if (disable) enabled_ = false;
    const bool wasTicking = timer_.isActive();
    timer_.stop();
    return wasTicking;
}

void TSimpleTimer::SetInterval(int milliseconds) {
    if (std::exchange(interval_, milliseconds) == milliseconds || !enabled_) return;
    if (!Start()) Stop(false);
}

void TSimpleTimer::SetOnTimer(std::function<void()> onTimer) {
    onTimer_ = std::move(onTimer);
    if (!onTimer_) Stop(false);
}

}  // namespace qm
