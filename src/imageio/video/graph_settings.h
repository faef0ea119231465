// What a media graph is built from.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>

namespace qm {

// A GStreamer element with its properties, such as {"v4l2src", {{"device", "/dev/video1"}}}.
struct MediaFilter {
    QString Element;
    std::map<QString, QString> Properties;
};

enum class GraphClock : std::uint8_t { Own, None, System, VideoCapture, VideoRenderer, AudioCapture, AudioRenderer };

enum class GraphState : std::uint8_t { Stopped, Paused, Running };

struct GraphSettings {
    // The sources
    std::optional<MediaFilter> VideoCaptureFilter;
    std::optional<MediaFilter> AudioCaptureFilter;
    QString InputFileName;
    QString DvdFolder;  // plays a disc in place of all else; "default" is the one in the drive

    // Recording
    std::optional<MediaFilter> VideoCodecFilter;
    std::optional<MediaFilter> AudioCodecFilter;
    QString OutputFileName;  // an ".avi" or ".asf" file; any other is not written

    bool UseSampleGrabber = false;  // keeps the current frame, unless there is a video codec
    bool ShowVideo = false;         // in the notify window
    bool PlayAudio = false;

    GraphClock ClockSource = GraphClock::Own;
    int ClockErrorTolerance = -1;  // of the audio renderer, in milliseconds; negative leaves it
};

}  // namespace qm
