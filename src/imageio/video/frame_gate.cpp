#include "imageio/video/frame_gate.h"

#include <utility>

namespace qm::video {

void FrameGate::Watch(GstPad* pad, bool beforeDecoder) {
    beforeDecoder_ = beforeDecoder;
    const auto probe = [](GstPad*, GstPadProbeInfo* info, gpointer self) {
        auto& gate = *static_cast<FrameGate*>(self);
        const bool admitted = info->type & GST_PAD_PROBE_TYPE_BUFFER ? gate.Admit(gst_pad_probe_info_get_buffer(info))
                                                                     : gate.Admit(gst_pad_probe_info_get_event(info));
        return admitted ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
    };
    gst_pad_add_probe(pad, kBuffersAndEvents, probe, this, nullptr);
}

void FrameGate::OpenAt(Nanoseconds time) {
    const std::scoped_lock lock(mutex_);
    nextOpensAt_ = time;
}

void FrameGate::SkipTo(Nanoseconds time) {
    const std::scoped_lock lock(mutex_);
    opensAt_ = time;
    seen_ = {};
}

FrameGate::Seen FrameGate::GetSeen() const {
    const std::scoped_lock lock(mutex_);
    return seen_;
}

void FrameGate::StartRecording() {
    const std::scoped_lock lock(mutex_);
    recording_ = true;
    recorded_ = {};
}

FrameGate::Recording FrameGate::TakeRecording() {
    const std::scoped_lock lock(mutex_);
    recording_ = false;
    return std::exchange(recorded_, {});
}

void FrameGate::Record(Nanoseconds start) {
    constexpr std::size_t kMostRecorded = std::size_t{1} << 22;
    if (recorded_.Starts.size() == kMostRecorded) recorded_.Complete = false;
    if (recorded_.Complete) recorded_.Starts.push_back(start);
}

bool FrameGate::Admit(GstEvent* event) {
    const std::scoped_lock lock(mutex_);
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) gst_event_copy_segment(event, &segment_);
    if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
        opensAt_ = nextOpensAt_;
        seen_ = {};
    }
    // The sink would take a gap for the frame that it waits for.
    return GST_EVENT_TYPE(event) != GST_EVENT_GAP || seen_.FirstPassed || beforeDecoder_;
}

bool FrameGate::Admit(const GstBuffer* buffer) {
    const std::scoped_lock lock(mutex_);
    const bool timed = segment_.format == GST_FORMAT_TIME && GST_BUFFER_PTS_IS_VALID(buffer);
    const GstClockTime start =
        timed ? gst_segment_to_stream_time(&segment_, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer)) : 0;
    if (recording_ && (!timed || start > kLatestTime)) recorded_.Complete = false;
    if (!timed) return true;
    if (start > kLatestTime) return seen_.FirstPassed || opensAt_ == 0;

    const GstClockTime named = GST_BUFFER_DURATION(buffer) <= kLatestTime ? GST_BUFFER_DURATION(buffer) : 0;
    const GstClockTime length = frameLength_ > 0 ? GstClockTime(frameLength_) : named;
    FrameTime time{Nanoseconds(start) + correction_, Nanoseconds(start + length) + correction_};
    if (repeatsFollow_ && seen_.Count > 0 && time.Start <= seen_.LatestStart) {
        time = {seen_.LatestStart + Nanoseconds(length), seen_.LatestStart + 2 * Nanoseconds(length)};
    }
    if (recording_) Record(time.Start);
    if (seen_.Count++ == 0) seen_.FirstStart = time.Start;
    seen_.PreviousStart = std::exchange(seen_.LatestStart, time.Start);
    if (!seen_.FirstPassed && time.Start < opensAt_ && time.End <= opensAt_) {
        seen_.LastDropped = time;
        return false;
    }
    if (!seen_.FirstPassed) seen_.FirstPassed = time;
    return true;
}

}  // namespace qm::video
