// Keeps MPEG-2 frames on their times where the frame rate is one that only the sequence extension gives.
#pragma once

#include <atomic>

#include "imageio/video/frame_gate.h"

namespace qm::video {

// What the stream shows of its times.
struct Mpeg2Times {
    std::atomic<Nanoseconds> FrameDuration = 0;  // 0 where the announced rate is true
    std::atomic<bool> Known = true;              // whether a frame since the last seek has had a time of its own
};

// GStreamer's parser leaves out the extension's divisor, so that 5, 10 or 12 frames a second seem to be 25, 50 or 24;
// and in a program stream, where only some frames carry a time, it counts the others on at that rate. The probe gives
// every frame of `parsed` its true length, and lets the decoder count on by that. After a seek, the decoder counts
// from the time sought until a frame brings its own time, which in a short program stream may never come.
void KeepExtendedFrameRate(GstPad* parsed, Mpeg2Times& times);

}  // namespace qm::video
