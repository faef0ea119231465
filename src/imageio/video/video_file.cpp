#include "imageio/video/video_file.h"

#include "formats/common/reading.h"
#include "imagecore/dib/dib_header.h"
#include "imageio/video/filter_graph.h"
#include "platform/arithmetic.h"
#include "platform/io/byte_reader.h"
#include "platform/io/file_stream.h"

namespace qm {
namespace {

// Such a file is refused before a graph is built for it, which would only wait for frames that never come.
bool GraphCannotRead(const QString& fileName) try {
    const auto stream = ReadAviStreamInfo(fileName);
    if (!stream) return false;
    const QSize size = dib::ReadHeader(stream->Format).Size;  // throws CorruptInput for an empty frame
    video::RequireAllowedFrames(size);
    // GStreamer takes each row of a 4:2:0 plane to be padded to four bytes, where a file has them packed. The two
    // agree only when the chroma rows are whole words.
    return stream->Coding == AviFrameCoding::Planes420 && (size.width() % 8 != 0 || size.height() % 2 != 0);
} catch (const EPictureTooLarge&) {
    throw;  // its message names the limit and how to raise it
} catch (const EStreamError&) {
    return true;
}

}  // namespace

VideoFile::VideoFile(const QString& fileName) : ownFrames_(AviFrames::Open(fileName)) {
    // Such a file is refused: no graph gives it a length or a size.
    if (ownFrames_ || GraphCannotRead(fileName)) return;
    Graph.InputFileName = fileName;
    Graph.UseSampleGrabber = true;
    Graph.OpenGraph();
    Graph.PauseGraph();
    Graph.SetTimeFormat(TimeFormat::Frame);
}

void VideoFile::Measure() {
    if (ownFrames_) {
        FrameCount = ownFrames_->Stream.Length;
        FrameDuration = 1000.0 * ownFrames_->Stream.Scale / ownFrames_->Stream.Rate;
        return;
    }
    Graph.SetTimeFormat(TimeFormat::MediaTime);
    const std::int64_t duration = Graph.GetDuration();
    if (duration <= 0) return;
    Graph.SetTimeFormat(TimeFormat::Frame);
    // A stream of one frame has no spacing to measure: that frame lasts it all.
    if (Graph.GetTimeFormat() != TimeFormat::Frame) frameStep_ = std::max<std::int64_t>(Graph.GetFrameDuration(), 0);
    if (frameStep_ == 0) frameStep_ = duration;
    FrameCount = std::max(Round(double(Graph.GetDuration()) / frameStep_), 1);
    FrameDuration = 1000.0 * duration / TIEDirectShow::kMediaTimePerSecond / FrameCount;
}

QSize VideoFile::GetFrameSize() const {
    if (ownFrames_) return ownFrames_->FrameSize;
    QSize size(0, 0);
    QString subtype;
    Graph.GetVideoSize(size.rwidth(), size.rheight(), subtype);
    return size;
}

bool VideoFile::ReadFrame(int index, TIEBitmap& bitmap) {
    if (ownFrames_) return ownFrames_->Read(index, bitmap);
    return Graph.SeekTo(index * frameStep_ + frameStep_ / 2) && Graph.GetFrame(bitmap, true);
}

std::unique_ptr<AviFile> AviFile::Open(const QString& fileName) {
    const auto stream = ReadAviStreamInfo(fileName);
    if (!stream) return nullptr;
    auto avi = std::make_unique<AviFile>(fileName, *stream);
    if (avi->GetFrameSize().isEmpty()) return nullptr;
    try {
        TFileStream file(fileName);
        ByteReader in(file);
        avi->FramesHeld = static_cast<int>(FindAviChunks(in, stream->Number).Frames.size());
    } catch (const EStreamError&) {
        return nullptr;
    }
    return avi;
}

}  // namespace qm
