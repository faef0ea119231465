// Watches the decoded frames go by, and after a seek drops those that come before the one wanted.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "imageio/video/gst_objects.h"

namespace qm::video {

using Nanoseconds = std::int64_t;

// Times come from files. Below this bound, a few of them can be added without overflow.
inline constexpr Nanoseconds kLatestTime = Nanoseconds{1} << 60;

// In stream time.
struct FrameTime {
    Nanoseconds Start = 0;
    Nanoseconds End = 0;
};

// Demultiplexers seek only roughly, some of them too far. What the gate has seen since tells where one landed.
class FrameGate {
public:
    struct Seen {
        std::optional<FrameTime> LastDropped;
        std::optional<FrameTime> FirstPassed;
        std::int64_t Count = 0;  // of all frames, and when the first, the latest and the one before it start
        Nanoseconds FirstStart = 0;
        Nanoseconds LatestStart = 0;
        Nanoseconds PreviousStart = 0;
    };

    // The gate must outlive the flow of data through the pad. Before the decoder, gaps are no frames to wait for.
    void Watch(GstPad* pad, bool beforeDecoder = false);

    // From the next flush on, frames that are over at `time` are dropped.
    void OpenAt(Nanoseconds time);
    // The same at once, for a stream that is held up behind the gate.
    void SkipTo(Nanoseconds time);
    // Is added to the time of every frame.
    void SetTimeCorrection(Nanoseconds correction) { correction_ = correction; }
    // Every frame is taken to last this long, where the lengths that the stream names are made up; 0 believes them.
    void SetFrameLength(Nanoseconds length) { frameLength_ = length; }
    // A frame that is not later than the one before is taken to follow it. Frames of an MPEG program stream that carry
    // no time of their own, such as the last, may be given that of the one before; elsewhere such a frame is a repeat.
    void SetRepeatsFollow(bool follow) { repeatsFollow_ = follow; }
    Seen GetSeen() const;

    // What came by while recording: the start of every frame, and whether each of them had a time and was kept. That
    // stops at some four million frames, 19 hours at 60 a second, which take 32 MB.
    struct Recording {
        std::vector<Nanoseconds> Starts;
        bool Complete = true;
    };
    void StartRecording();
    // Stops recording.
    Recording TakeRecording();

private:
    bool Admit(GstEvent* event);
    bool Admit(const GstBuffer* buffer);
    void Record(Nanoseconds start);

    std::atomic<Nanoseconds> correction_ = 0;
    std::atomic<Nanoseconds> frameLength_ = 0;
    std::atomic<bool> repeatsFollow_ = false;
    bool beforeDecoder_ = false;
    mutable std::mutex mutex_;
    GstSegment segment_{};
    Nanoseconds opensAt_ = 0;
    Nanoseconds nextOpensAt_ = 0;
    Seen seen_;
    bool recording_ = false;
    Recording recorded_;
};

}  // namespace qm::video
