// A graph's states, and finding a place in its stream.
#include "imageio/video/filter_graph.h"

#include <algorithm>
#include <thread>

namespace qm::video {
namespace {

using namespace std::chrono_literals;

constexpr auto kLongestWait = 10s;
constexpr auto kLongestMeasuring = 2s;
constexpr Nanoseconds kMeasuredStretch = 4 * GST_SECOND;
constexpr Nanoseconds kLongestStep = GST_SECOND;
constexpr Nanoseconds kLastStretch = GST_SECOND;
constexpr GstClockTime kStatePoll = 100 * GST_MSECOND;

FilterGraph::Deadline In(std::chrono::seconds time) {
    return std::chrono::steady_clock::now() + time;
}

bool HasPassed(FilterGraph::Deadline deadline) {
    return std::chrono::steady_clock::now() >= deadline;
}

// Unlike WaitUntil it serves no events, whose handlers might close the graph.
void SleepUntil(auto condition, FilterGraph::Deadline deadline) {
    while (!condition() && !HasPassed(deadline)) std::this_thread::sleep_for(10ms);
}

Nanoseconds MeanSpacing(const FrameGate::Seen& seen) {
    return seen.Count > 1 ? std::max<Nanoseconds>(seen.LatestStart - seen.FirstStart, 0) / (seen.Count - 1) : 0;
}

// An MPEG-2 stream whose rate takes the extension of its sequence header (ISO/IEC 13818-2 6.3.3), such as 5 or 10
// frames a second, is announced in a transport stream at the rate without it. A few frames missing after a seek, or
// repeated fields, stay well within the margin.
bool SpacingBelies(double nominal, const FrameGate::Seen& seen) {
    constexpr int kFewestFrames = 4;
    constexpr double kMargin = 1.75;
    const double spacing = MeanSpacing(seen);
    return seen.Count >= kFewestFrames && (spacing > kMargin * nominal || spacing * kMargin < nominal);
}

bool Reaches(const FrameGate::Seen& seen, Nanoseconds target) {
    return seen.FirstPassed && seen.FirstPassed->Start <= target;
}

}  // namespace

FilterGraph::~FilterGraph() {
    FinishRecording();
    gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
}

// The multiplexer writes the index and the frame count only when its streams have ended.
void FilterGraph::FinishRecording() {
    if (!multiplexer_ || ended_ || failed_ || GetState() == GraphState::Stopped) return;
    gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING);
    gst_element_send_event(pipeline_.get(), gst_event_new_eos());
    SleepUntil([this] { return ended_ || failed_; }, In(kLongestWait));
}

void FilterGraph::Run() {
    if (GetState() == GraphState::Stopped) Pause();
    if (failed_) return;
    isCued_ = false;
    SelectClock();
    gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING);
}

void FilterGraph::Pause() {
    if (failed_) return;
    gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED);
    if (!Settle(In(kLongestWait)) || origin_) return;
    if (const auto first = gate_.GetSeen().FirstPassed) origin_ = first->Start;
}

bool FilterGraph::Settle(Deadline deadline) {
    while (!failed_ && !HasPassed(deadline)) {
        const GstStateChangeReturn change = gst_element_get_state(pipeline_.get(), nullptr, nullptr, kStatePoll);
        if (change != GST_STATE_CHANGE_ASYNC) return change != GST_STATE_CHANGE_FAILURE;
    }
    return false;
}

GraphState FilterGraph::GetState() const {
    GstState current = GST_STATE_NULL;
    GstState pending = GST_STATE_VOID_PENDING;
    gst_element_get_state(pipeline_.get(), &current, &pending, 0);
    const GstState state = pending == GST_STATE_VOID_PENDING ? current : pending;
    if (state == GST_STATE_PLAYING) return GraphState::Running;
    return state == GST_STATE_PAUSED ? GraphState::Paused : GraphState::Stopped;
}

CapsRef FilterGraph::GetVideoFormat() const {
    const Ref<GstPad> entry = PadOf(videoEntry_, "sink");
    if (!entry) return nullptr;
    if (CapsRef caps{gst_pad_get_current_caps(entry.get())}; caps || !videoCapture_) return caps;
    CapsRef offered(gst_pad_peer_query_caps(entry.get(), nullptr));
    if (gst_caps_get_size(offered.get()) == 0) return nullptr;
    return CapsRef(gst_caps_fixate(offered.release()));
}

QSize FilterGraph::GetShownSize() const {
    const Ref<GstPad> shown = PadOf(videoRenderer_, "sink");
    CapsRef caps(shown ? gst_pad_get_current_caps(shown.get()) : nullptr);
    if (!caps) caps = GetVideoFormat();
    QSize size(0, 0);
    if (!caps) return size;
    gst_structure_get_int(gst_caps_get_structure(caps.get(), 0), "width", &size.rwidth());
    gst_structure_get_int(gst_caps_get_structure(caps.get(), 0), "height", &size.rheight());
    return size;
}

double FilterGraph::GetNominalFrameDuration() const {
    const CapsRef caps = GetVideoFormat();
    int frames = 0;
    int seconds = 0;
    if (!caps || inventsFrameRate_) return 0;
    if (const Nanoseconds extended = mpeg2Times_.FrameDuration; extended > 0) return double(extended);
    gst_structure_get_fraction(gst_caps_get_structure(caps.get(), 0), "framerate", &frames, &seconds);
    return frames > 0 ? double(GST_SECOND) * seconds / frames : 0;
}

Nanoseconds FilterGraph::MeasureFrameDuration() {
    if (measuredFrameDuration_) return *measuredFrameDuration_;
    Pause();
    const Nanoseconds position = GetPosition();
    auto seen = Cue(0, origin_.value_or(0) + kMeasuredStretch, In(kLongestWait));
    if (seen) {
        SeekTo(position);
    } else {
        Run();
        SleepUntil([this] { return gate_.GetSeen().Count > 1 || ended_ || failed_; }, In(kLongestMeasuring));
        Pause();
        seen = gate_.GetSeen();
    }
    if (seen->Count < 2) return 0;
    const Nanoseconds duration = MeanSpacing(*seen);
    TakeFrameDuration(duration);
    return duration;
}

// Where the rate is made up, so are the lengths of the frames (ASF names 40 ms at any rate): a frame that seems to
// last on past the next one's start would be shown in its place.
void FilterGraph::TakeFrameDuration(Nanoseconds duration) {
    measuredFrameDuration_ = duration;
    if (inventsFrameRate_) gate_.SetFrameLength(duration);
}

bool FilterGraph::OnlyDeliversFrames() const {
    return GrabsFrames() && !multiplexer_ && !settings_.ShowVideo && !UsesFileAudio() &&
           GetState() == GraphState::Paused;
}

Nanoseconds FilterGraph::GetPosition() const {
    // The gate's word is exact, where the pipeline names the time that the seek set out from.
    const auto cued = gate_.GetSeen().FirstPassed;
    gint64 position = 0;
    if (isCued_ && cued) {
        position = cued->Start;
    } else if (!gst_element_query_position(pipeline_.get(), GST_FORMAT_TIME, &position)) {
        return 0;
    }
    return std::max<Nanoseconds>(position - origin_.value_or(0), 0);
}

Nanoseconds FilterGraph::GetAnnouncedDuration() const {
    gint64 announced = 0;
    if (!gst_element_query_duration(pipeline_.get(), GST_FORMAT_TIME, &announced)) return 0;
    return std::clamp<Nanoseconds>(announced, 0, kLatestTime);
}

// What a file announces may be an estimate, or the length of its sound. So a graph that only delivers frames looks
// for the last of them.
Nanoseconds FilterGraph::GetDuration() {
    if (duration_) return *duration_;
    if (!origin_) return 0;
    if (!OnlyDeliversFrames()) return GetAnnouncedDuration();

    const Nanoseconds position = GetPosition();
    // A bare stream has no estimate until some of it has been read.
    if (GetAnnouncedDuration() == 0) Cue(0, *origin_ + kMeasuredStretch, In(kLongestWait));
    const Nanoseconds announced = GetAnnouncedDuration();
    // A buffer's own length may be a guess (ASF names 40 ms at any rate): the last frame lasts as long as the others.
    const double nominal = GetNominalFrameDuration();
    Nanoseconds frame = std::min<double>(nominal > 0 ? nominal : MeasureFrameDuration(), kLatestTime);
    // A frame that a seek lands in has its start moved, so that must not be the last one; and the frames of the last
    // second show whether the nominal rate is true.
    const Nanoseconds endStretch = std::max<Nanoseconds>(2 * frame, kLastStretch);
    // A program stream's decoder, the first time that it meets frames without a time of their own after a key frame,
    // may give them a later frame's time.
    if (isProgramStream_) Approach(announced - endStretch, kLatestTime, In(kLongestWait));
    const FrameGate::Seen end = Approach(announced - endStretch, kLatestTime, In(kLongestWait));
    const auto last = end.LastDropped;
    IndexFrames(nominal);
    if (frameTimes_.empty() && nominal > 0 && SpacingBelies(nominal, end)) {
        inventsFrameRate_ = true;
        TakeFrameDuration(frame = MeanSpacing(end));
    }
    duration_ = last ? std::max(last->End, last->Start + frame) - *origin_ : announced;
    // The last frame of a program stream may carry no time, and its decoder then places it frames too late.
    if (isProgramStream_ && last && end.Count > 1 && 2 * (last->Start - end.PreviousStart) > 3 * frame) {
        misplacedLast_ = last->Start;
        duration_ = end.PreviousStart + 2 * frame - *origin_;
    }
    SeekTo(position);
    return *duration_;
}

// The frames of an uneven stream cannot be counted by its average rate, which would reach some of them twice and others
// never. So a stream whose packets all carry a time, in a container that keeps them, is read once without decoding.
// Frames that all lie further apart than the nominal rate has them are uneven too: too few to measure the rate by, a
// rate counted from the last frame's length would reach each of them several times.
void FilterGraph::IndexFrames(double nominal) {
    constexpr double kUneven = 1.5;  // times the shortest spacing, which rounded times stay well within
    if (!watchesPackets_ || isAvi_ || isProgramStream_ || mpeg2Times_.FrameDuration > 0) return;
    packets_.OpenAt(kLatestTime);
    packets_.StartRecording();
    const bool read = Cue(0, kLatestTime, In(kLongestWait)).has_value();
    auto [starts, complete] = packets_.TakeRecording();
    packets_.OpenAt(0);  // from the next seek on
    if (!read || !complete || starts.size() < 2 || !origin_) return;
    const Nanoseconds origin = *origin_;

    std::ranges::sort(starts);  // from the order of decoding
    Nanoseconds shortest = kLatestTime;
    Nanoseconds longest = 0;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        shortest = std::min(shortest, starts[i] - starts[i - 1]);
        longest = std::max(longest, starts[i] - starts[i - 1]);
    }
    // Two frames of one time, or one before the first frame shown, are not ours to place; but a transport stream's
    // clock of 90 kHz rounds its times to the nanosecond differently in the two places.
    const bool even = longest <= kUneven * shortest && (nominal <= 0 || shortest <= kUneven * nominal);
    if (shortest <= 0 || starts.front() + shortest / 2 < origin || even) return;
    // Whatever length a frame is said to have, it lasts at least this long, and no other frame starts within it.
    for (const Nanoseconds start : starts) frameTimes_.push_back(start + shortest / 2 - origin);
    if (inventsFrameRate_) gate_.SetFrameLength(shortest);
}

bool FilterGraph::SeekTo(Nanoseconds time) {
    if (GetState() == GraphState::Stopped) Pause();
    const Deadline deadline = In(kLongestWait);
    const Nanoseconds target = origin_.value_or(0) + std::clamp<Nanoseconds>(time, 0, kLatestTime);
    if (StepTo(target, deadline)) return true;
    const FrameGate::Seen seen = Approach(target, target, deadline);
    // Where the stream has a gap, the frame before it stays on show.
    const bool isMisplacedLast = seen.FirstPassed && seen.FirstPassed->Start == misplacedLast_;
    if (!seen.LastDropped || Reaches(seen, target) || isMisplacedLast) return seen.FirstPassed.has_value();
    return Approach(seen.LastDropped->Start, seen.LastDropped->Start, deadline).FirstPassed.has_value();
}

// A seek decodes everything from the last key frame on, which would make playing frame by frame slow.
bool FilterGraph::StepTo(Nanoseconds target, Deadline deadline) {
    const auto current = gate_.GetSeen().FirstPassed;
    if (!isCued_ || !current || !OnlyDeliversFrames()) return false;
    if (target < current->End || target > current->End + kLongestStep) return false;
    gate_.SkipTo(target);
    return gst_element_send_event(videoRenderer_, gst_event_new_step(GST_FORMAT_BUFFERS, 1, 1, true, false)) &&
           Settle(deadline) && Reaches(gate_.GetSeen(), target);
}

// Sets out ever further before `near`, until the first frame decoded comes early enough.
FrameGate::Seen FilterGraph::Approach(Nanoseconds near, Nanoseconds target, Deadline deadline) {
    // Where the frames' lengths are made up, the decoder cuts the start off a frame that seems to last into the time
    // sought, which then looks like the frame that starts there.
    const Nanoseconds firstRunUp =
        inventsFrameRate_ ? std::max<Nanoseconds>(2 * settlingTime_, GST_SECOND) : 2 * settlingTime_;
    for (Nanoseconds runUp = firstRunUp;; runUp = std::max<Nanoseconds>(4 * runUp, GST_SECOND)) {
        const Nanoseconds from = std::max<Nanoseconds>(near - runUp, 0);
        const auto seen = Cue(from, target, deadline);
        if (!seen) return {};
        // Frames that are counted on from the time sought are not to be trusted.
        const bool cameEarly = seen->Count > 0 && mpeg2Times_.Known &&
                               seen->FirstStart + settlingTime_ <= std::min(target, seen->LatestStart);
        if (cameEarly || from == 0) return *seen;
    }
}

std::optional<FrameGate::Seen> FilterGraph::Cue(Nanoseconds from, Nanoseconds target, Deadline deadline) {
    constexpr auto kFlags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (!videoEntry_ || HasPassed(deadline)) return std::nullopt;
    gate_.OpenAt(target);
    // An MPEG transport stream sent to a time before its first frame counts its times from the time asked for, and
    // sent to that frame's own time, it may pass it over.
    if (isTransportStream_) from = std::max(from, origin_.value_or(1) - 1);
    if (!gst_element_seek_simple(pipeline_.get(), GST_FORMAT_TIME, kFlags, from)) return std::nullopt;
    ended_ = false;
    isCued_ = GetState() == GraphState::Paused;
    if (Settle(deadline)) return gate_.GetSeen();
    frames_.Forget();
    return std::nullopt;
}

}  // namespace qm::video
