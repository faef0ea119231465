#include <gtest/gtest.h>

#include <QCursor>
#include <QPainter>
#include <QRasterWindow>
#include <QTest>

#include "imageio/lumivex_io.h"
#include "imageio/screen/screen_grab.h"
#include "platform/desktop/desktop.h"

namespace qm {
namespace {

constexpr TRGB kPaper{10, 120, 230};
constexpr int kPatience = 30000;

// A plain window of one colour: this layer knows no widgets.
class PaperWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter(this).fillRect(QRect({}, size()), ToQColor(ToColor(kPaper)));
    }
};

class ScreenCapture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Desktop::Get(), nullptr) << "run this on the virtual desktop";
        window.setGeometry(100, 120, 201, 90);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatience));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Capture(iecsScreen).GetPixelRGB(300, 209) == kPaper; }, kPatience));
    }

    const TIEBitmap& Capture(TIECaptureSource source, int cursor = kNoCaptureCursor) {
        io.CaptureScreen(source, cursor);
        return *io.GetIEBitmap();
    }

    static QSize SizeOf(const TIEBitmap& bitmap) { return {bitmap.GetWidth(), bitmap.GetHeight()}; }

    PaperWindow window;
    TLumivexIO io;
};

TEST_F(ScreenCapture, GrabsEachSourceAsRgbAtTheScreensResolution) {
    io.GetIEBitmap()->Allocate(3, 3, ie8g);
    EXPECT_EQ(SizeOf(Capture(iecsScreen)), QSize(1920, 1080));
    EXPECT_EQ(io.GetIEBitmap()->GetPixelFormat(), ie24RGB);
    EXPECT_EQ(io.Params.GetDpiX(), 96);
    EXPECT_EQ(SizeOf(Capture(iecsForegroundWindow)), window.frameGeometry().size());

    const TIEBitmap& client = Capture(iecsForegroundWindowClient);
    EXPECT_EQ(SizeOf(client), window.size());
    EXPECT_EQ(client.GetPixelRGB(0, 0), kPaper);
    EXPECT_EQ(client.GetPixelRGB(200, 89), kPaper);
}

TEST_F(ScreenCapture, DrawsTheArrowWithItsTipAtThePointer) {
    QCursor::setPos(150, 150);
    ASSERT_TRUE(QTest::qWaitFor([] { return Desktop::Get()->GetPointerPosition() == QPoint(150, 150); }, kPatience));
    const TIEBitmap& client = Capture(iecsForegroundWindowClient, 5);
    EXPECT_EQ(client.GetPixelRGB(50, 30), (TRGB{0, 0, 0}));
    EXPECT_EQ(client.GetPixelRGB(52, 36), (TRGB{255, 255, 255}));
    EXPECT_EQ(client.GetPixelRGB(49, 30), kPaper);
}

TEST_F(ScreenCapture, WithNothingToGrabKeepsThePictureAndStillFinishes) {
    window.hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return !Desktop::Get()->GetActiveWindow(); }, kPatience));
    int finished = 0;
    io.OnFinishWork = [&] { ++finished; };
    io.GetIEBitmap()->Allocate(3, 3, ie8g);
    EXPECT_EQ(SizeOf(Capture(iecsForegroundWindow)), QSize(3, 3));
    EXPECT_EQ(SizeOf(Capture(static_cast<TIECaptureSource>(9))), QSize(3, 3));
    EXPECT_EQ(finished, 2);
}

}  // namespace
}  // namespace qm
