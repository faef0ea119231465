// What moves in an image view: transitions, and the live video of its I/O component.
#include "imageio/lumivex_io.h"
#include "imageio/video/direct_show.h"
#include "imageview/transitions/transition_effects.h"
#include "imageview/view/lumivex_view.h"
#include "platform/arithmetic.h"
#include "platform/scoped.h"

namespace qm {

TIETransitionEffects& TLumivexView::GetTransition() {
    if (!transition_) transition_ = std::make_unique<TIETransitionEffects>(*this);
    return *transition_;
}

void TLumivexView::StopTransition() {
    if (transition_) transition_->Stop();
}

void TLumivexView::PostVideoMessage(VideoMessage message, std::weak_ptr<TIEDirectShow> sender) {
    RunOnUiThread([=, this] {
        if (message == VideoMessage::Repaint) return viewport()->update();
        TIEDirectShow* video = sender.lock().get();
        if (!video || !video->HasGraph()) return;
        if (message == VideoMessage::GraphEvent) return Fire(OnDShowEvent);

        // Frames that arrive while the handler is at work are not announced.
        video->NotifyFrames = false;
        const ScopeExit resume([&] {
            if (!sender.expired()) video->NotifyFrames = true;
        });
        Fire(OnDShowNewFrame);
    });
}

// The video takes the place of the current layer's picture, zoomed and scrolled like it.
void TLumivexView::PaintVideo(TCanvas& canvas) {
    if (!io_) return;
    TIEDirectShow& video = io_->GetDShow();
    if (!video.ShowVideo || video.GetGraphState() == GraphState::Stopped) return;
    const QSize videoSize = video.GetNativeVideoSize();
    const TIELayer& layer = GetCurrentLayer();
    if (videoSize.isEmpty() || layer.GetBitmap().GetSize().isEmpty()) return;

    const double scaleX = double(layer.GetBitmap().GetWidth()) / videoSize.width();
    const double scaleY = double(layer.GetBitmap().GetHeight()) / videoSize.height();
    const TRect& part = layer.DrawSourceRect;
    video.SetVideoPosition(TRect::Sized(Trunc(part.Left / scaleX), Trunc(part.Top / scaleY),
                                        Trunc(part.Width() / scaleX), Trunc(part.Height() / scaleY)),
                           layer.DrawRect);
    video.RepaintVideo(canvas);
}

}  // namespace qm
