// A video file that is open for reading frames by number.
#pragma once

#include "imageio/video/avi_frames.h"
#include "imageio/video/direct_show.h"

namespace qm {

class VideoFile {
public:
    explicit VideoFile(const QString& fileName);

    TIEDirectShow Graph;
    int FrameCount = 0;
    double FrameDuration = 0;  // in milliseconds

    // Finds the two figures above; they stay 0 when the file has no video that can be decoded.
    void Measure();
    // Empty without such video.
    QSize GetFrameSize() const;
    // False, leaving the bitmap alone, when the frame cannot be decoded.
    bool ReadFrame(int index, TIEBitmap& bitmap);

private:
    std::unique_ptr<AviFrames> ownFrames_;  // in place of a graph
    std::int64_t frameStep_ = 1;            // in the graph's time format
};

// An AVI file tells its length and its rate itself.
struct AviFile : VideoFile {
    AviFile(const QString& fileName, const AviStreamInfo& stream) : VideoFile(fileName), Stream(stream) {}

    // Null when the file cannot be read, has no video, or needs a decoder that is not installed.
    static std::unique_ptr<AviFile> Open(const QString& fileName);

    AviStreamInfo Stream;
    // Those of the frames that the file holds: a file that was cut short still announces all of them.
    int FramesHeld = 0;
};

}  // namespace qm
