// Loads on the component's I/O threads.
#include <future>

#include "imageio/encoded_pictures.h"
#include "imageio/recording_view.h"

namespace qm {
namespace {

// Delivers nothing until it is opened. A caller that waits for it fails the test rather than hangs it.
class GatedStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;

    std::size_t Read(ByteSpan buffer) override {
        if (opened_.wait_for(std::chrono::seconds(60)) != std::future_status::ready) throw EReadError();
        return TMemoryStream::Read(buffer);
    }
    void Open() { gate_.set_value(); }

private:
    std::promise<void> gate_;
    std::future<void> opened_ = gate_.get_future();
};

TEST(AsyncMode, ABlockingStreamDoesNotBlockTheCallerAndTheViewStaysOnItsThread) {
    RecordingView view;
    GatedStream stream(Encoded(kFormatPng, SamplePicture(), {150, 72}));
    TLumivexIO io;
    io.SetAttachedLumivex(&view);
    io.AsyncMode = true;
    std::vector<int> events;
    io.OnProgress = [&](int percent) { events.push_back(percent); };
    io.OnFinishWork = [&] { events.push_back(1000); };

    io.LoadFromStream(stream);
    stream.Open();
    io.WaitIoThreads();
    EXPECT_FALSE(io.Aborting);
    EXPECT_EQ(LargestDifference(*view.GetIEBitmap(), SamplePicture()), 0);
    EXPECT_TRUE(events.empty());

    view.RunPostedWork();
    ASSERT_GT(events.size(), 10);
    EXPECT_TRUE(std::ranges::is_sorted(events));
    EXPECT_THAT(std::span(events).last(2), testing::ElementsAre(100, 1000));
    EXPECT_EQ(view.Dpi, QSize(150, 72));
    EXPECT_EQ(view.Updates, 1);
}

TEST(AsyncMode, PostedEventsDieWithTheComponent) {
    RecordingView view;
    const Bytes file = Encoded(kFormatBmp);
    {
        TLumivexIO io;
        io.SetAttachedLumivex(&view);
        io.AsyncMode = true;
        io.OnFinishWork = [] { ADD_FAILURE(); };
        io.LoadFromBuffer(file);
    }
    view.RunPostedWork();
    EXPECT_EQ(view.GetIEBitmap()->GetWidth(), 37);
}

TEST(AsyncMode, WithoutAViewTheThreadReportsAnExceptionAsFailure) {
    TIEBitmap bitmap;
    TLumivexIO io(bitmap);
    io.AsyncMode = true;
    bool failedOnThread = false;
    io.OnFinishWork = [&] { failedOnThread = io.Aborting && io.IsIoThread(); };
    EXPECT_EQ(io.LoadFromFileGIF("/no/such/file.gif"), -1);
    io.WaitIoThreads();
    EXPECT_TRUE(failedOnThread);
}

TEST(AsyncMode, WaitingWithAbortAlsoStopsACallThatHasNotBegun) {
    TIEBitmap bitmap;
    GatedStream stream(Encoded(kFormatPng));
    TLumivexIO io(bitmap);
    io.AsyncMode = true;
    io.LoadFromStream(stream);
    const std::jthread opener([&] {
        while (!io.Aborting) std::this_thread::yield();
        stream.Open();
    });
    io.WaitIoThreads(true);
    EXPECT_TRUE(io.Aborting);
}

TEST(AsyncMode, AFailureOnTheThreadKeepsItsReasonUntilTheNextOperation) {
    const Bytes whole = Encoded(kFormatPng);
    TIEBitmap bitmap;
    TLumivexIO io(bitmap);
    io.AsyncMode = true;
    const auto load = [&](Bytes bytes) {
        TMemoryStream stream(std::move(bytes));
        io.LoadFromStreamPNG(stream);
        io.WaitIoThreads();
        return io.FailureReason();
    };
    EXPECT_EQ(load(Bytes(whole.begin(), whole.begin() + whole.size() / 2)), "The file is cut short");
    EXPECT_EQ(load(whole), "");
    io.LoadFromFileGIF("/no/such/file.gif");
    io.WaitIoThreads();
    EXPECT_EQ(io.FailureReason(), "Cannot open file \"/no/such/file.gif\". No such file or directory");
    // A stop is no failure, and needs no reason.
    io.OnProgress = [&](int) { io.Aborting = true; };
    EXPECT_EQ(load(whole), "");
    EXPECT_TRUE(io.Aborting);
}

TEST(AsyncMode, AComponentWithItsOwnBitmapStaysSynchronous) {
    TLumivexIO io;
    io.AsyncMode = true;
    TMemoryStream stream(Encoded(kFormatGif));
    EXPECT_EQ(io.LoadFromStreamGIF(stream), 1);
}

}  // namespace
}  // namespace qm
