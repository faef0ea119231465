// One GStreamer pipeline, from its building to its end.
#pragma once

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <mutex>

#include "imageio/video/frame_gate.h"
#include "imageio/video/frame_sink.h"
#include "imageio/video/graph_settings.h"
#include "imageio/video/mpeg2_frame_rate.h"
#include "imageio/video/video_window.h"

namespace qm::video {

// Throws EPictureTooLarge for frames of this size, which a graph would hold beyond the load budget: several frames that
// the decoder keeps for reference, a converted copy and the picture.
void RequireAllowedFrames(QSize size);

// A step whose element is not installed, or does not connect, is left out; such a graph delivers no frames.
class FilterGraph {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    using Listener = std::function<void(VideoMessage)>;  // is called on any thread

    // GStreamer must have been started.
    FilterGraph(GraphSettings settings, Listener listener);
    // Completes the file being recorded.
    ~FilterGraph();

    // Both wait, within bounds, for the first frame of a file.
    void Run();
    void Pause();
    GraphState GetState() const;

    // Times count from the first frame. A file is read only once the graph has been paused or run; until then, and
    // where there is no answer, these are 0.
    Nanoseconds GetDuration();
    Nanoseconds GetPosition() const;
    double GetNominalFrameDuration() const;
    // The average over the first seconds, measured once. It leaves the graph paused.
    Nanoseconds MeasureFrameDuration();
    // Makes the frame that is on show at that time the current one. False when no frame was reached.
    bool SeekTo(Nanoseconds time);

    // Where the frames of a stream do not follow each other evenly, a time within each that no other frame covers,
    // counted from the first frame; else empty. It is known once the duration is.
    const std::vector<Nanoseconds>& GetFrameTimes() const { return frameTimes_; }

    bool ShowsVideo() const { return settings_.ShowVideo; }
    QImage GetFrame() const { return frames_.GetFrame(); }
    // What the source delivers; null while that is unknown.
    CapsRef GetVideoFormat() const;
    // That of the frames delivered, which a file may ask to be turned; empty while it is unknown.
    QSize GetShownSize() const;
    GstElement* GetVideoCapture() const { return videoCapture_; }
    // Why a stream of the file was not decoded; empty for none.
    QString GetRefusal() const;

private:
    using Chain = std::initializer_list<GstElement*>;

    // Building
    GstElement* Add(const MediaFilter& filter);
    GstElement* Add(const char* element) { return Add(MediaFilter{element}); }
    bool Link(GstElement* upstream, Chain chain);
    void BuildCaptureGraph();
    void BuildDvdGraph();
    void AddFileSource();
    void AddRecorder();
    bool ConsiderStream(GstPad* pad, const GstCaps* caps);
    bool AllowsFrames(const GstCaps* caps);
    void WatchFrameSize(GstPad* stream);
    void WatchPackets(GstPad* stream);
    void FollowPadsOf(GstElement* source);
    void ConnectVideo(GstPad* source);
    void ConnectAudio(GstPad* source, bool record);
    void Encode(GstElement* tee, const char* converter, const std::optional<MediaFilter>& codec);
    bool UsesFileAudio() const;
    bool GrabsFrames() const { return settings_.UseSampleGrabber && !settings_.VideoCodecFilter; }
    void AnnounceFrame() const;
    void ListenToBus();
    void SelectClock();

    // Running
    bool Settle(Deadline deadline);
    std::optional<FrameGate::Seen> Cue(Nanoseconds from, Nanoseconds target, Deadline deadline);
    FrameGate::Seen Approach(Nanoseconds near, Nanoseconds target, Deadline deadline);
    Nanoseconds GetAnnouncedDuration() const;
    bool StepTo(Nanoseconds target, Deadline deadline);
    bool OnlyDeliversFrames() const;
    void TakeFrameDuration(Nanoseconds duration);
    void IndexFrames(double nominal);
    void FinishRecording();

    GraphSettings settings_;
    std::optional<MediaFilter> defaultVideoCodec_;
    std::optional<MediaFilter> defaultAudioCodec_;
    Listener listener_;
    FrameGate gate_;
    FrameGate packets_;  // those that the demultiplexer sends to the decoder
    FrameSink frames_;
    Ref<GstElement> pipeline_;

    // The pipeline owns these. Those of a file's streams are added by a streaming thread.
    GstElement* videoCapture_ = nullptr;
    GstElement* audioCapture_ = nullptr;
    GstElement* multiplexer_ = nullptr;
    std::atomic<GstElement*> videoEntry_ = nullptr;
    std::atomic<GstElement*> videoRenderer_ = nullptr;
    std::atomic<GstElement*> audioRenderer_ = nullptr;
    std::atomic<bool> hasFileAudio_ = false;
    std::atomic<bool> watchesPackets_ = false;

    // What is known of the file's kind
    std::atomic<bool> isAvi_ = false;
    std::atomic<bool> isTransportStream_ = false;
    std::atomic<bool> isProgramStream_ = false;
    std::atomic<bool> inventsFrameRate_ = false;
    Mpeg2Times mpeg2Times_;
    std::atomic<Nanoseconds> settlingTime_ = 0;  // for how long after a seek the frames' times may be wrong

    mutable std::mutex refusalMutex_;
    QString refusal_;  // set by a streaming thread

    std::atomic<bool> failed_ = false;
    std::atomic<bool> ended_ = false;
    bool isCued_ = false;                // and has not run since
    std::optional<Nanoseconds> origin_;  // the stream time of the first frame
    std::optional<Nanoseconds> duration_;
    std::optional<Nanoseconds> measuredFrameDuration_;
    std::vector<Nanoseconds> frameTimes_;
    std::optional<Nanoseconds> misplacedLast_;  // in stream time
};

}  // namespace qm::video
