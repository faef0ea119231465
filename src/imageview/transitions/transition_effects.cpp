#include "imageview/transitions/transition_effects.h"

#include <QEvent>

#include "imageview/view/lumivex_view.h"

namespace qm {
namespace {

void DrawBackground(TIEView& view, TCanvas& canvas) {
    if (const auto* imageView = dynamic_cast<TLumivexView*>(&view)) return imageView->DrawBackgroundOnCanvas(canvas);
    canvas.Brush = {view.GetBackground()};
    canvas.FillRect(canvas.GetClipRect());
}

}  // namespace

TIETransitionEffects::TIETransitionEffects(TIEView& view) : view_(view) {
    timer_.setInterval(1);
    timer_.callOnTimeout([this] { TransitionStep(); });
}

TBitmap TIETransitionEffects::OnBackground(const TBitmap& picture) const {
    const QSize size = (view_.maximumViewportSize() * view_.devicePixelRatioF()).expandedTo({1, 1});
    TBitmap frame(size.width(), size.height());
    DrawBackground(view_, frame.GetCanvas());
    frame.GetCanvas().Draw(0, 0, picture);
    return frame;
}

void TIETransitionEffects::Start(const TBitmap& from, const TBitmap& to, TIETransitionType kind,
                                 std::chrono::milliseconds duration, TIETransitionTiming timing) {
    if (kind == iettNone || kind >= iettPanZoom) return Stop();
    Begin({OnBackground(from), OnBackground(to)}, kind, duration, timing);
}

void TIETransitionEffects::StartPanZoom(const TIEBitmap& source, const TRect& from, const TRect& to,
                                        std::chrono::milliseconds duration, TIETransitionTiming timing) {
    Begin({OnBackground({}), OnBackground({})}, iettPanZoom, duration, timing);
    panZoom_ = {&source, from, to};
}

void TIETransitionEffects::Begin(FrameComposer composer, TIETransitionType kind, std::chrono::milliseconds duration,
                                 TIETransitionTiming timing) {
    Stop();
    // OnTransitionStop may have started a run of its own, whose lock this one takes over.
    if (!running_) view_.LockPaint();
    composer_ = std::move(composer);
    shown_ = nullptr;
    kind_ = kind;
    duration_ = duration;
    timing_ = timing;
    step_ = 0;
    frameCount_ = 0;
    running_ = true;
    ++run_;
    view_.viewport()->installEventFilter(this);
    clock_.start();
    timer_.start();
}

void TIETransitionEffects::Stop() {
    if (!running_) return;
    timer_.stop();
    running_ = false;
    ++run_;
    view_.viewport()->removeEventFilter(this);
    shown_ = nullptr;
    composer_ = {};
    view_.UnlockPaintNoRefresh();
    if (RefreshOnStop) view_.Update();
    Fire(OnTransitionStop);
}

void TIETransitionEffects::TransitionStep() {
    if (!running_) return;
    const int run = run_;
    Fire(OnTransitionStep, step_);
    if (run != run_) return;

    ++frameCount_;
    ComposeFrame();
    Show(composer_.FrameBitmap, step_);
    if (run != run_) return;

    const std::chrono::milliseconds elapsed(clock_.elapsed());
    if (duration_.count() > 0) step_ = TransitionStepAt(double(elapsed.count()) / duration_.count(), timing_);
    if (elapsed < duration_) return;
    if (RefreshOnStop && kind_ != iettPanZoom) Show(composer_.EndBitmap, kLastTransitionStep);
    if (run == run_) Stop();
}

void TIETransitionEffects::ComposeFrame() {
    if (kind_ != iettPanZoom) return composer_.Paint(kind_, step_, view_.GetBackground());
    composer_.PaintPanZoom(panZoom_, step_, [this](TCanvas& canvas) { DrawBackground(view_, canvas); });
}

void TIETransitionEffects::Show(const TBitmap& picture, int step) {
    shown_ = &picture;
    view_.viewport()->repaint();
    Fire(OnTransitionPaint, picture, *this, step);
}

bool TIETransitionEffects::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() != QEvent::Paint || !shown_) return false;
    QPainter screen(view_.viewport());
    screen.scale(1 / view_.devicePixelRatioF(), 1 / view_.devicePixelRatioF());
    screen.drawImage(0, 0, shown_->GetImage());
    return true;
}

}  // namespace qm
