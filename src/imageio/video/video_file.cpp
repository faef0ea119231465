#include "imageio/video/video_file.h"

#include "platform/arithmetic.h"
#include "platform/io/file_stream.h"

namespace qm {

VideoFile::VideoFile(const QString& fileName) {
    Graph.InputFileName = fileName;
    Graph.UseSampleGrabber = true;
    Graph.OpenGraph();
    Graph.PauseGraph();
    Graph.SetTimeFormat(TimeFormat::Frame);
}

void VideoFile::Measure() {
    Graph.SetTimeFormat(TimeFormat::MediaTime);
    const std::int64_t duration = Graph.GetDuration();
    if (duration <= 0) return;
    Graph.SetTimeFormat(TimeFormat::Frame);
    if (Graph.GetTimeFormat() != TimeFormat::Frame) frameStep_ = std::max<std::int64_t>(Graph.GetFrameDuration(), 1);
    FrameCount = std::max(Round(double(Graph.GetDuration()) / frameStep_), 1);
    FrameDuration = 1000.0 * duration / TIEDirectShow::kMediaTimePerSecond / FrameCount;
}

QSize VideoFile::GetFrameSize() const {
    QSize size(0, 0);
    QString subtype;
    Graph.GetVideoSize(size.rwidth(), size.rheight(), subtype);
    return size;
}

bool VideoFile::ReadFrame(int index, TIEBitmap& bitmap) {
    Graph.SeekTo(index * frameStep_ + frameStep_ / 2);
    return Graph.GetFrame(bitmap, true);
}

std::unique_ptr<AviFile> AviFile::Open(const QString& fileName) try {
    TFileStream file(fileName);
    const auto stream = ReadAviStreamInfo(file);
    if (!stream) return nullptr;
    auto avi = std::make_unique<AviFile>(fileName, *stream);
    return avi->GetFrameSize().isEmpty() ? nullptr : std::move(avi);
} catch (const EFOpenError&) {
    return nullptr;
}

}  // namespace qm
