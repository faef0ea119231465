#include "app/capture/scrolling/scrolling_capture.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>

namespace qm {
namespace {

constexpr int kWidth = 200;
constexpr int kViewHeight = 240;
constexpr int kBarWidth = 12;

QImage Blank(int height) {
    QImage image(kWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Like lines of text: nine rows of detail, then seven of paper.
QImage Text(int height, quint32 seed) {
    QRandomGenerator random(seed);
    QImage image = Blank(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 4; x < kWidth - 4 && y % 16 < 9; ++x) {
            if (random.bounded(3) == 0) image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return image;
}

QImage Stack(const std::vector<QImage>& parts) {
    int height = 0;
    for (const QImage& part : parts) height += part.height();
    QImage whole = Blank(height);
    QPainter painter(&whole);
    for (int y = 0; const QImage& part : parts) painter.drawImage(0, std::exchange(y, y + part.height()), part);
    return whole;
}

QImage Repeating(int period, int count) {
    return Stack(std::vector(count, Text(period, 99)));
}

struct FakeWindow : ScrollingControl {
    QImage Page;
    QImage Header = {};
    QImage Footer = {};
    double PixelsPerUnit = 0;  // 0: the window does not tell its position
    double PixelsPerClick = 40;
    bool IsList = false;
    bool HasBar = false;
    bool Blinks = false;
    double Offset = 0;
    int Grabs = 0;

    explicit FakeWindow(QImage page) : Page(std::move(page)), Offset(Range() / 2) {}

    double Range() const { return Page.height() - kViewHeight; }
    QRect GetArea() const override { return {}; }
    std::optional<int> GetListHeaderHeight() const override {
        return IsList ? std::optional(Header.height()) : std::nullopt;
    }
    std::optional<ScrollState> GetScrollState() override {
        if (PixelsPerUnit == 0) return std::nullopt;
        return ScrollState{0, Range() / PixelsPerUnit, Offset / PixelsPerUnit, 1};
    }
    void ScrollTo(double position) override { Offset = position * PixelsPerUnit; }
    void TurnWheel(int clicks) override { Offset = std::clamp(Offset + clicks * PixelsPerClick, 0.0, Range()); }

    QImage GrabSettled() override {
        QImage view = Stack({Header, Page.copy(0, static_cast<int>(Offset), kWidth, kViewHeight), Footer});
        view = view.copy(0, 0, kWidth + (HasBar ? kBarWidth : 0), view.height());
        QPainter painter(&view);
        const int thumb = Header.height() + static_cast<int>(Offset / std::max(Range(), 1.0) * (kViewHeight - 30));
        painter.fillRect(kWidth, thumb, kBarWidth, 30, Qt::gray);
        if (Blinks && ++Grabs % 2 == 0) painter.fillRect(1, 100, 1, 14, Qt::black);
        return view;
    }
};

struct Page {
    const char* Name;
    QImage Picture;
};

std::vector<Page> Pages() {
    return {
        {"text", Text(1503, 1)},
        {"one windowful", Text(kViewHeight, 2)},
        {"a little more", Text(kViewHeight + 7, 3)},
        {"a blank of three windowfuls", Stack({Text(400, 4), Blank(733), Text(300, 5)})},
        {"blank at first", Stack({Blank(500), Text(600, 6)})},
        {"a period that divides the step", Stack({Text(400, 7), Repeating(20, 35), Text(300, 8)})},
        {"another period", Stack({Text(400, 9), Repeating(23, 40), Text(300, 10)})},
        {"repeating at first", Stack({Repeating(23, 30), Text(700, 11)})},
    };
}

TEST(ScrollingCapture, GivesTheWholePageByWheelAndByPosition) {
    for (const double pixelsPerUnit : {0.0, 1.0, 16.0}) {
        for (const auto& [name, page] : Pages()) {
            for (const bool hasBar : {false, true}) {
                if (hasBar && page.height() == kViewHeight) continue;
                FakeWindow window(page);
                window.PixelsPerUnit = pixelsPerUnit;
                window.HasBar = hasBar;
                const QImage whole = CaptureScrollingWindow(window);
                EXPECT_TRUE(whole == page) << name << ", unit " << pixelsPerUnit << ", bar " << hasBar << ": "
                                           << whole.width() << " x " << whole.height() << " of " << page.height();
            }
        }
    }
}

TEST(ScrollingCapture, KeepsHeaderAndFooterOnce) {
    for (const bool isList : {false, true}) {
        FakeWindow window(Stack({Text(500, 1), Blank(400), Text(411, 2)}));
        window.Header = Text(57, 3);
        window.Footer = Text(25, 4);
        window.IsList = isList;
        EXPECT_TRUE(CaptureScrollingWindow(window) == Stack({window.Header, window.Page, window.Footer})) << isList;
    }
}

TEST(ScrollingCapture, FractionalStepsDoNotAddUpOverABlank) {
    FakeWindow window(Stack({Text(1200, 1), Blank(900), Text(300, 2)}));
    window.PixelsPerClick = 38.62;
    EXPECT_NEAR(CaptureScrollingWindow(window).height(), window.Page.height(), 1);
}

TEST(ScrollingCapture, ABlinkingCaretIsNotMovement) {
    for (const int height : {kViewHeight, 900}) {
        FakeWindow window(Text(height, 1));
        window.Blinks = true;
        EXPECT_EQ(CaptureScrollingWindow(window).height(), height);
    }
}

TEST(ScrollingCapture, APositionThatCannotBeSetLeavesTheWheel) {
    struct ReadOnly : FakeWindow {
        using FakeWindow::FakeWindow;
        void ScrollTo(double) override {}
    } window(Text(800, 1));
    window.PixelsPerUnit = 1;
    EXPECT_TRUE(CaptureScrollingWindow(window) == window.Page);
}

}  // namespace
}  // namespace qm
