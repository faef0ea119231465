#include "imageio/video/direct_show.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imagecore/bitmap/staging.h"
#include "imageio/video/filter_graph.h"
#include "platform/graphics/canvas.h"

namespace qm {
namespace {

constexpr double kMediaTimeUnit = 100;  // nanoseconds

}  // namespace

TIEDirectShow::TIEDirectShow() = default;
TIEDirectShow::~TIEDirectShow() = default;

void TIEDirectShow::OpenGraph() {
    CloseGraph();
    NotifyFrames = true;
    if (!video::StartGStreamer()) return;
    graph_ = std::make_unique<video::FilterGraph>(*this, [this](VideoMessage message) { Post(message); });
    ShowVideo = graph_->ShowsVideo();
    static_cast<CaptureAbilities&>(*this) = video::AbilitiesOf(graph_->GetVideoCapture());
    if (ShowVideo) Post(VideoMessage::Repaint);
}

void TIEDirectShow::CloseGraph() {
    if (graph_ && graph_->ShowsVideo()) Post(VideoMessage::Repaint);
    graph_.reset();
    timeFormat_ = TimeFormat::MediaTime;
}

QString TIEDirectShow::GetRefusal() const {
    return graph_ ? graph_->GetRefusal() : QString();
}

void TIEDirectShow::RunGraph() {
    if (graph_) graph_->Run();
}

void TIEDirectShow::PauseGraph() {
    if (graph_) graph_->Pause();
}

GraphState TIEDirectShow::GetGraphState() const {
    return graph_ ? graph_->GetState() : GraphState::Stopped;
}

double TIEDirectShow::NanosecondsPer(TimeFormat format) const {
    if (!graph_) return 0;
    switch (format) {
        case TimeFormat::Frame:
        case TimeFormat::Sample: return graph_->GetNominalFrameDuration();
        case TimeFormat::Field: return graph_->GetNominalFrameDuration() / 2;
        case TimeFormat::None:
        case TimeFormat::MediaTime: return kMediaTimeUnit;
        default: return 0;
    }
}

// An uneven stream counts its frames one by one, as many as it has.
const std::vector<std::int64_t>* TIEDirectShow::FrameTimes() const {
    if (!graph_ || timeFormat_ != TimeFormat::Frame || graph_->GetFrameTimes().empty()) return nullptr;
    return &graph_->GetFrameTimes();
}

void TIEDirectShow::SetTimeFormat(TimeFormat format) {
    const bool indexed = format == TimeFormat::Frame && graph_ && !graph_->GetFrameTimes().empty();
    if (indexed || NanosecondsPer(format) > 0) timeFormat_ = format;
}

std::int64_t TIEDirectShow::GetDuration() {
    const double unit = NanosecondsPer(timeFormat_);
    if (unit <= 0 && !FrameTimes()) return 0;
    // This is also what finds the frames of an uneven stream.
    const video::Nanoseconds duration = graph_->GetDuration();
    if (const auto* times = FrameTimes()) return std::ssize(*times);
    return std::llround(duration / unit);
}

std::int64_t TIEDirectShow::GetPosition() const {
    if (const auto* times = FrameTimes()) {
        return std::ranges::lower_bound(*times, graph_->GetPosition()) - times->begin();
    }
    const double unit = NanosecondsPer(timeFormat_);
    // A frame's time is its start, perhaps rounded down, or after a seek its middle.
    return unit > 0 ? static_cast<std::int64_t>(graph_->GetPosition() / unit + 0.25) : 0;
}

// Files round their time stamps, so only the middle of a frame is sure to lie within it.
bool TIEDirectShow::SeekTo(std::int64_t position) {
    if (const auto* times = FrameTimes()) {
        return graph_->SeekTo((*times)[std::clamp<std::int64_t>(position, 0, std::ssize(*times) - 1)]);
    }
    const double unit = NanosecondsPer(timeFormat_);
    return unit > 0 && graph_->SeekTo(std::clamp<double>((position + 0.5) * unit, 0, video::kLatestTime));
}

void TIEDirectShow::GetVideoSize(int& width, int& height, QString& subtypeName) const {
    const video::CapsRef caps = graph_ ? graph_->GetVideoFormat() : nullptr;
    if (!caps) return;
    const GstStructure* format = gst_caps_get_structure(caps.get(), 0);
    if (const QSize shown = graph_->GetShownSize(); !shown.isEmpty()) {
        width = shown.width();
        height = shown.height();
    }
    subtypeName = graph_->GetVideoCapture() ? video::VideoSubtypeName(format) : QString();
}

std::int64_t TIEDirectShow::GetFrameDuration() {
    if (!graph_) return 0;
    const double nominal = graph_->GetNominalFrameDuration();
    return std::llround((nominal > 0 ? nominal : graph_->MeasureFrameDuration()) / kMediaTimeUnit);
}

bool TIEDirectShow::GetFrame(TIEBitmap& bitmap, bool resample) const {
    QImage frame = graph_ ? graph_->GetFrame() : QImage();
    if (frame.isNull()) return false;
    if (resample && graph_->ShowsVideo() && !bitmap.GetSize().isEmpty()) {
        frame = frame.scaled(bitmap.GetSize()).convertToFormat(frame.format());
    }
    TIEBitmap picture = NewBitmap(frame.size(), ie24RGB);
    for (int y = 0; y < frame.height(); ++y) {
        std::memcpy(picture.GetScanLine(y), frame.constScanLine(y), frame.width() * sizeof(TRGB));
    }
    ReplacePicture(bitmap, std::move(picture));
    return true;
}

void TIEDirectShow::SetNotifyWindow(VideoWindow* window) {
    const std::scoped_lock lock(windowMutex_);
    notifyWindow_ = window;
}

void TIEDirectShow::Post(VideoMessage message) {
    if (message == VideoMessage::NewFrame && !NotifyFrames) return;
    const std::scoped_lock lock(windowMutex_);
    if (notifyWindow_) notifyWindow_->PostVideoMessage(message, self_);
}

QImage TIEDirectShow::ShownFrame() const {
    return graph_ && graph_->ShowsVideo() ? graph_->GetFrame() : QImage();
}

QSize TIEDirectShow::GetNativeVideoSize() const {
    return ShownFrame().size();
}

void TIEDirectShow::SetVideoPosition(const TRect& source, const TRect& dest) {
    videoSource_ = source;
    videoDest_ = dest;
}

void TIEDirectShow::RepaintVideo(TCanvas& canvas) const {
    canvas.Blit(videoDest_, ShownFrame(), videoSource_);
}

}  // namespace qm
