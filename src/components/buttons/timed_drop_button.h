// The button of the tool palette: a speed button that also reports being held down.
#pragma once

#include <QTimer>
#include <functional>

#include "components/buttons/tool_button.h"

namespace qm {

class TToolSpeedButtonTimedDrop : public ToolButtonBase {
public:
    explicit TToolSpeedButtonTimedDrop(QWidget* parent = nullptr);

    // Fired once when any mouse button has been held for TimeOut. The handler may open a window that takes the mouse.
    std::function<void()> OnTimeOutElapsed;

    // Milliseconds; with 0 the event never fires.
    int GetTimeOut() const { return holdTimer_.interval(); }
    void SetTimeOut(int timeOut) { holdTimer_.setInterval(std::max(timeOut, 0)); }
    TToolDropIconStyle GetDropIconStyle() const { return dropIconStyle_; }
    void SetDropIconStyle(TToolDropIconStyle style) { StoreAndRepaint(this, dropIconStyle_, style); }

protected:
    bool SharesGroupsWith(const ToolButtonBase& other) const override;
    TToolDropIconStyle ShownDropIcon() const override { return dropIconStyle_; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void HoldElapsed();

    QTimer holdTimer_;
    TToolDropIconStyle dropIconStyle_ = disNone;
};

}  // namespace qm
