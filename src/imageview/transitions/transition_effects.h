// Runs a transition on a view: a timer composes frames, which the view shows in place of its own picture.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

#include "imagecore/transitions/frame_composer.h"

namespace qm {

class TIEBitmap;
class TIEView;
class TIETransitionEffects;

using TIETransitionStepEvent = std::function<void(int step)>;
using TIEOnTransitionPaint = std::function<void(const TBitmap& shown, TIETransitionEffects& transition, int step)>;

// A run holds one paint lock of the view, which must outlive this object. The handlers may stop the run or start
// another. Unlike an outside Stop, destruction leaves the view alone.
class TIETransitionEffects : public QObject {
public:
    static constexpr std::chrono::milliseconds kDefaultDuration{1000};

    explicit TIETransitionEffects(TIEView& view);

    // The run ends on the end picture, and the view is then repainted.
    bool RefreshOnStop = false;

    TIETransitionStepEvent OnTransitionStep;  // before each frame is composed
    TIEOnTransitionPaint OnTransitionPaint;   // after it was shown
    std::function<void()> OnTransitionStop;

    // Ends a run that is going on. The pictures lie at the top left of the client area, on the view's background.
    // With iettNone or iettPanZoom nothing starts.
    void Start(const TBitmap& from, const TBitmap& to, TIETransitionType kind,
               std::chrono::milliseconds duration = kDefaultDuration, TIETransitionTiming timing = ttLinear);
    // Moves the shown part of `source`, which must outlive the run, from one rectangle to the other.
    void StartPanZoom(const TIEBitmap& source, const TRect& from, const TRect& to,
                      std::chrono::milliseconds duration = kDefaultDuration, TIETransitionTiming timing = ttLinear);
    void Stop();

    // One tick of the timer: shows the step that the previous tick worked out.
    void TransitionStep();

    bool IsRunning() const { return running_; }
    TIETransitionType GetKind() const { return kind_; }
    int GetStep() const { return step_; }
    // Of the current or the last run.
    int GetFrameCount() const { return frameCount_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TBitmap OnBackground(const TBitmap& picture) const;
    void Begin(FrameComposer composer, TIETransitionType kind, std::chrono::milliseconds duration,
               TIETransitionTiming timing);
    void ComposeFrame();
    void Show(const TBitmap& picture, int step);

    TIEView& view_;
    QTimer timer_;
    QElapsedTimer clock_;
    FrameComposer composer_;
    PanZoom panZoom_;
    const TBitmap* shown_ = nullptr;  // one of the composer's
    TIETransitionType kind_ = iettNone;
    TIETransitionTiming timing_ = ttLinear;
    std::chrono::milliseconds duration_ = kDefaultDuration;
    bool running_ = false;
    int run_ = 0;  // changes whenever a run begins or ends
    int step_ = 0;
    int frameCount_ = 0;
};

}  // namespace qm
