// A repeating timer that an interval of 0 suspends.
#pragma once

#include <QTimer>
#include <functional>

namespace qm {

class TSimpleTimer {
public:
    explicit TSimpleTimer(int interval = 1000, std::function<void()> onTimer = {});

    // False, and nothing starts, when the interval is 0.
    bool Start();
    // Answers whether the timer was ticking. Without `disable` a later interval starts it again.
    bool Stop(bool disable = true);

    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled ? Start() : Stop(); }
    int GetInterval() const { return interval_; }
    void SetInterval(int milliseconds);
    void SetOnTimer(std::function<void()> onTimer);

private:
    QTimer timer_;
    int interval_;
    bool enabled_ = false;
    std::function<void()> onTimer_;
};

}  // namespace qm
