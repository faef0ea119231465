// TIEDirectShow: plays, records and takes frames from video files and capture devices.
#pragma once

#include <QImage>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "imageio/video/capture_formats.h"
#include "imageio/video/graph_settings.h"
#include "imageio/video/video_window.h"
#include "platform/rect.h"

namespace qm {

class TCanvas;
class TIEBitmap;

namespace video {
class FilterGraph;
}

enum class TimeFormat : std::uint8_t { None, Frame, Sample, Field, Byte, MediaTime };

// The settings are read by OpenGraph, which also fills in the capture device's abilities. No operation fails aloud:
// without a graph, or with one that could not be connected, each does nothing and answers 0. A file is first read
// when the graph is paused or run.
class TIEDirectShow : public GraphSettings, public CaptureAbilities {
public:
    static constexpr std::int64_t kMediaTimePerSecond = 10'000'000;

    TIEDirectShow();
    ~TIEDirectShow();

    std::atomic<bool> NotifyFrames = true;

    void OpenGraph();
    void CloseGraph();
    bool HasGraph() const { return graph_ != nullptr; }
    // Why the file's video was not decoded, when it was left out on purpose; else empty.
    QString GetRefusal() const;
    void RunGraph();
    void PauseGraph();
    GraphState GetGraphState() const;

    // The unit of durations and positions. One that the stream cannot count in is refused: bytes always, samples and
    // fields where there is no constant frame rate, and frames where there is neither that nor an index of the frames'
    // own times.
    void SetTimeFormat(TimeFormat format);
    TimeFormat GetTimeFormat() const { return timeFormat_; }
    std::int64_t GetDuration();
    std::int64_t GetPosition() const;
    // Returns when the frame is there, or after ten seconds. False when the stream could not be brought there.
    bool SeekTo(std::int64_t position);

    // Leaves its arguments alone while the size is unknown. Only a capture device names its subtype.
    void GetVideoSize(int& width, int& height, QString& subtypeName) const;
    // In media time. Where the stream names none it is measured, which leaves the graph paused.
    std::int64_t GetFrameDuration();
    // Makes the bitmap the current frame; false, and no change, when there is none. With `resample`, video that is
    // being shown is scaled to the bitmap's size.
    bool GetFrame(TIEBitmap& bitmap, bool resample) const;

    // Once this has returned, the previous window gets no further message.
    void SetNotifyWindow(VideoWindow* window);

    // For the window's painting, while video is shown
    QSize GetNativeVideoSize() const;
    void SetVideoPosition(const TRect& source, const TRect& dest);
    void RepaintVideo(TCanvas& canvas) const;

private:
    double NanosecondsPer(TimeFormat format) const;
    const std::vector<std::int64_t>* FrameTimes() const;
    QImage ShownFrame() const;
    void Post(VideoMessage message);

    std::mutex windowMutex_;
    VideoWindow* notifyWindow_ = nullptr;
    std::shared_ptr<TIEDirectShow> self_{this, [](TIEDirectShow*) {}};  // tells posted messages whether we still live
    TimeFormat timeFormat_ = TimeFormat::MediaTime;
    TRect videoSource_;
    TRect videoDest_;
    std::unique_ptr<video::FilterGraph> graph_;
};

}  // namespace qm
