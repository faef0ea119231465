// video_file avi|media FILE FOLDER INDEX...   prints the frame count and delay, and saves those frames as INDEX.png
// video_file record FILE FRAMES [CODEC]       records a test pattern and a tone; 0 frames: until the graph is closed
// It exits with 1 when the file cannot be opened.

#include <QCoreApplication>
#include <cstdio>

#include "imageio/lumivex_io.h"
#include "imageio/video/direct_show.h"
#include "platform/waiting.h"

namespace {

using namespace qm;

int ReadFrames(bool asAvi, const QString& fileName, const QString& folder, const QStringList& indexes) {
    TLumivexIO io;
    const int count = asAvi ? io.OpenAVIFile(fileName) : io.OpenMediaFile(fileName);
    if (io.Aborting) return 1;
    for (const QString& index : indexes) {
        io.GetIEBitmap()->FreeImage();
        asAvi ? io.LoadFromAVI(index.toInt()) : io.LoadFromMediaFile(index.toInt());
        if (!io.GetIEBitmap()->IsEmpty()) TLumivexIO(*io.GetIEBitmap()).SaveToFile(folder + "/" + index + ".png");
    }
    std::printf("%d %d\n", count, asAvi ? io.Params.AVIFrameDelayTime : io.Params.MediaFileFrameDelayTime);
    return 0;
}

struct EndListener final : VideoWindow {
    void PostVideoMessage(VideoMessage message, std::weak_ptr<TIEDirectShow>) override {
        if (message == VideoMessage::GraphEvent) Ended = true;
        if (message == VideoMessage::NewFrame) ++Frames;
    }
    std::atomic<bool> Ended = false;
    std::atomic<int> Frames = 0;
};

int Record(const QString& fileName, int frames, const QString& codec) {
    EndListener listener;
    TIEDirectShow graph;
    graph.SetNotifyWindow(&listener);
    graph.VideoCaptureFilter = {"videotestsrc", {{"num-buffers", QString::number(frames)}}};
    graph.AudioCaptureFilter = {"audiotestsrc", {{"num-buffers", "20"}}};
    if (frames == 0) graph.VideoCaptureFilter = {"videotestsrc", {{"is-live", "true"}}};
    if (!codec.isEmpty()) graph.VideoCodecFilter = {codec};
    graph.UseSampleGrabber = frames == 0;
    graph.OutputFileName = fileName;
    graph.OpenGraph();
    graph.RunGraph();
    return WaitUntil([&] { return listener.Ended || listener.Frames > 5; }, std::chrono::minutes(1)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList words = QCoreApplication::arguments();
    if (words.size() < 4) return 2;
    if (words[1] == "record") return Record(words[2], words[3].toInt(), words.value(4));
    return ReadFrames(words[1] == "avi", words[2], words[3], words.mid(4));
}
