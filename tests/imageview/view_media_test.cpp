#include <QTest>

#include "imageio/lumivex_io.h"
#include "imageio/video/direct_show.h"
#include "imageview/shown_view.h"
#include "imageview/transitions/transition_effects.h"
#include "platform/waiting.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

TBitmap Plain(TColor color) {
    TBitmap bitmap(300, 200);
    bitmap.GetCanvas().Brush = {color};
    bitmap.GetCanvas().FillRect({0, 0, 300, 200});
    return bitmap;
}

class MovingView : public ShownView {
protected:
    MovingView() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        transition.OnTransitionStop = [this] { ++stops; };
    }

    TColor OnScreen(int x, int y) { return ToColor(view.viewport()->grab().toImage().pixelColor(x, y)); }

    TIETransitionEffects& transition = view.GetTransition();
    int stops = 0;
};

TEST_F(MovingView, ATransitionRunsToItsEndPictureAndGivesTheViewBack) {
    const TColor own = OnScreen(10, 10);
    std::vector<int> steps;
    std::vector<TColor> shown;
    transition.RefreshOnStop = true;
    transition.OnTransitionPaint = [&](const TBitmap&, TIETransitionEffects&, int step) {
        steps.push_back(step);
        shown.push_back(OnScreen(10, 10));
    };
    transition.Start(Plain(clRed), Plain(clBlue), iettCrossDissolve, 100ms);
    ASSERT_TRUE(WaitUntil([&] { return stops == 1; }, 30s));

    EXPECT_TRUE(std::ranges::is_sorted(steps));
    EXPECT_EQ(std::ssize(steps), transition.GetFrameCount() + 1);
    EXPECT_EQ(shown.front(), clRed);
    EXPECT_EQ(shown.back(), clBlue);
    EXPECT_EQ(OnScreen(10, 10), own);
    view.LockPaint();
    EXPECT_EQ(view.UnlockPaint(), 0);
}

TEST_F(MovingView, AHandlerThatStopsTheRunEndsTheTick) {
    transition.OnTransitionStep = [&](int) { transition.Stop(); };
    transition.OnTransitionPaint = [](const TBitmap&, TIETransitionEffects&, int) { ADD_FAILURE(); };
    transition.Start(Plain(clRed), Plain(clBlue), iettRandomPoints, 1h);
    transition.TransitionStep();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(transition.GetFrameCount(), 0);
}

TEST_F(MovingView, ResizingOrBlankingStopsATransition) {
    transition.Start(Plain(clRed), Plain(clBlue), iettCenter1, 1h);
    view.resize(250, 150);
    EXPECT_EQ(stops, 1);
    transition.StartPanZoom(*view.GetIEBitmap(), {0, 0, 10, 10}, {0, 0, 90, 90}, 1h);
    transition.TransitionStep();
    view.Blank();
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(transition.IsRunning());
}

TEST_F(MovingView, LiveVideoCoversTheLayerAndAnnouncesItsFrames) {
    SetCanvas({100, 60});
    const TColor own = OnScreen(150, 100);
    TIEDirectShow& video = view.GetIO().GetDShow();
    video.VideoCaptureFilter = {"videotestsrc", {{"pattern", "blue"}, {"num-buffers", "5"}}};
    video.ShowVideo = true;
    video.UseSampleGrabber = true;
    video.ClockSource = GraphClock::System;
    TIEBitmap frame(8, 6, ie8g);
    bool ended = false;
    view.OnDShowNewFrame = [&] { video.GetFrame(frame, true); };
    view.OnDShowEvent = [&] { ended = true; };

    video.OpenGraph();
    EXPECT_THAT(video.VideoFormats, testing::Contains(testing::Field(&TIEVideoFormat::SubtypeName, "YUY2")));
    EXPECT_EQ(video.GetGraphState(), GraphState::Stopped);
    video.RunGraph();
    ASSERT_TRUE(WaitUntil([&] { return ended; }, 60s));
    EXPECT_EQ(video.GetGraphState(), GraphState::Running);
    EXPECT_EQ(frame.GetSize(), QSize(8, 6));
    EXPECT_EQ(ToColor(frame.GetPixelRGB(4, 4)), clBlue);
    EXPECT_EQ(OnScreen(150, 100), clBlue);
    EXPECT_EQ(OnScreen(90, 100), clWhite);

    video.CloseGraph();
    EXPECT_EQ(OnScreen(150, 100), own);
}

}  // namespace
}  // namespace qm
