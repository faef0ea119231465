#include <gmock/gmock.h>

#include <QRegularExpression>
#include <functional>
#include <map>
#include <set>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/transitions/effect_table.h"
#include "imagecore/transitions/frame_composer.h"
#include "imagecore/transitions/transition_regions.h"

namespace qm {
namespace {

constexpr QSize kSize{200, 120};
constexpr TColor kBackground = MakeColor(10, 20, 30);

// Red and green tell where a pixel came from, and blue from which picture.
TBitmap Chart(std::uint8_t blue, QSize size = kSize) {
    TBitmap chart(size.width(), size.height());
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<TRGB*>(chart.GetScanLine(y));
        for (int x = 0; x < size.width(); ++x) row[x] = ToRGB(MakeColor(x, y, blue));
    }
    return chart;
}

constexpr TColor Old(int x, int y) {
    return MakeColor(x, y, 0);
}
constexpr TColor New(int x, int y) {
    return MakeColor(x, y, 255);
}

QImage FrameAfter(TIETransitionType kind, std::initializer_list<int> steps, QSize size = kSize) {
    FrameComposer composer(Chart(0, size), Chart(255, size));
    for (const int step : steps) composer.Paint(kind, step, kBackground);
    return composer.FrameBitmap.GetImage().copy();
}

int CountDifferences(const QImage& frame, const TBitmap& picture) {
    const QImage expected = picture.GetImage();
    int count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) count += frame.pixel(x, y) != expected.pixel(x, y);
    }
    return count;
}

std::vector<TIETransitionType> PaintedKinds() {
    std::vector<TIETransitionType> kinds;
    for (int kind = iettNone + 1; kind < iettPanZoom; ++kind) kinds.push_back(TIETransitionType(kind));
    return kinds;
}

// Also where the frame cannot be cut into equal halves.
class EveryKind : public testing::TestWithParam<QSize> {};

TEST_P(EveryKind, LeadsFromTheStartPictureToTheEndPicture) {
    const QSize size = GetParam();
    const int area = size.width() * size.height();
    const bool oddWidth = size.width() % 2 != 0;
    const bool oddHeight = size.height() % 2 != 0;
    std::map<TIETransitionType, int> leftOver{
        {iettFadeOut, area},
        {iettRightLeft2, size.height()},  // the line
        {iettDownUp2, size.width()},
        {iettPageFlipEffect2, size.height()},
        {iettRandomPoints, area / 50},
        {iettRandomBoxes, area / 20},
        {iettSweepClockwise, area / 50},  // the last slice
        {iettSweepCounterClockwise, area / 50},
    };
    // Shreds that part in the middle leave its odd column or row.
    const int column = oddWidth ? size.height() : 0;
    const int row = oddHeight ? size.width() : 0;
    for (const auto kind : {iettShreddedFromTopAndVerticalCenter, iettShreddedFromBottomAndVerticalCenter,
                            iettShreddedInToVerticalCenter, iettShreddedOutFromVerticalCenter}) {
        leftOver[kind] = column;
    }
    for (const auto kind : {iettShreddedFromHorizonAndLeft, iettShreddedFromHorizonAndRight, iettShreddedInToHorizon,
                            iettShreddedOutFromHorizon}) {
        leftOver[kind] = row;
    }
    leftOver[iettShreddedFromCenter] = leftOver[iettShreddedToCenter] = column + row;

    const std::set notOnStart{iettFadeIn, iettLeftRight2, iettUpDown2};
    for (const TIETransitionType kind : PaintedKinds()) {
        SCOPED_TRACE(FindEffect(kind)->Name);
        EXPECT_EQ(CountDifferences(FrameAfter(kind, {0}, size), Chart(0, size)) != 0, notOnStart.contains(kind));
        EXPECT_LE(CountDifferences(FrameAfter(kind, {0, 1024}, size), Chart(255, size)),
                  leftOver.contains(kind) ? leftOver.at(kind) : 0);
    }
}

TEST_P(EveryKind, PageFlipsBeginWithTheWholeStartPicture) {
    const QSize size = GetParam();
    for (const auto kind : {iettPageFlipEffect, iettPageFlipEffect2}) {
        EXPECT_EQ(CountDifferences(FrameAfter(kind, {0, 1}, size), Chart(0, size)), 0) << FindEffect(kind)->Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Transitions, EveryKind, testing::Values(kSize, QSize(121, 201), QSize(201, 120)));

TEST(Transitions, KindsDifferAfterThreeTenths) {
    std::map<QByteArray, std::vector<TIETransitionType>> kindsByFrame;
    for (const TIETransitionType kind : PaintedKinds()) {
        const QImage frame = FrameAfter(kind, {0, 154, 307});
        kindsByFrame[QByteArray(reinterpret_cast<const char*>(frame.bits()), frame.sizeInBytes())].push_back(kind);
    }
    // Bars that bounce differ from those that do not only in the second half.
    const auto bounces = [](TIETransitionType kind) {
        return QString(FindEffect(kind)->Name).contains(QRegularExpression("Bars .* then|Bounce"));
    };
    for (auto& [frame, kinds] : kindsByFrame) {
        std::erase_if(kinds, bounces);
        if (kinds == std::vector{iettMoveRightLeft2, iettSlideInFromRight}) continue;  // one effect by two names
        EXPECT_EQ(kinds.size(), 1U) << FindEffect(kinds.at(0))->Name;
    }
}

TEST(Transitions, PixelsComeFromTheRightPlaces) {
    const struct {
        TIETransitionType Kind;
        int Step;
        QPoint At;
        TColor Expected;
    } cases[] = {
        {iettCrossDissolve, 512, {7, 9}, MakeColor(7, 9, 127)},
        {iettFadeOutIn, 512, {7, 9}, kBackground},
        {iettRightLeft2, 256, {150, 5}, clRed},
        {iettFromUpRight, 256, {150, 0}, New(0, 90)},
        {iettMoveLeftRight1, 256, {49, 5}, New(199, 5)},
        {iettMoveLeftRight2, 256, {50, 5}, Old(0, 5)},
        {iettMoveRightLeft2, 256, {149, 5}, Old(149, 5)},
        {iettMoveRightLeft2, 256, {150, 5}, New(0, 5)},
        {iettMoveDownUp2, 256, {5, 0}, Old(5, 30)},
        {iettCenter2, 256, {24, 60}, New(24, 60)},
        {iettSlideInFromBottom, 256, {5, 90}, New(5, 0)},
        {iettQuartersSlideInToCenter, 512, {150, 60}, New(100, 60)},
        {iettPushRightAndSlideOut, 256, {0, 5}, New(150, 5)},
        {iettPushRightAndSlideOut, 256, {50, 5}, Old(0, 5)},
        {iettUnrollFromLeft, 256, {70, 5}, New(70, 5)},  // the mirror's axis
        {iettBuildUpFromLeft, 256, {0, 5}, New(130, 5)},
        {iettBarsLeftThenRight, 768, {199, 4}, New(199, 4)},
        {iettBarsLeftThenRight, 768, {0, 4}, Old(0, 4)},
        {iettSweepClockwise, 256, {150, 20}, New(150, 20)},
        {iettPageFlipEffect2, 768, {50, 5}, clBlack},
    };
    for (const auto& [kind, step, at, expected] : cases) {
        const QColor pixel = FrameAfter(kind, {0, step}).pixelColor(at);
        const TRGB wanted = ToRGB(expected);
        const int slack = kind == iettUnrollFromLeft || kind == iettBuildUpFromLeft;  // interpolation rounds down
        SCOPED_TRACE(FindEffect(kind)->Name);
        EXPECT_NEAR(pixel.red(), wanted.R, slack);
        EXPECT_NEAR(pixel.green(), wanted.G, slack);
        EXPECT_EQ(pixel.blue(), wanted.B);
    }
}

// Where a frame shows the end picture.
QRegion Revealed(const QImage& frame, const TBitmap& end) {
    const QImage expected = end.GetImage();
    QRegion region;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixel(x, y) == expected.pixel(x, y)) region += QRect(x, y, 1, 1);
        }
    }
    return region;
}

// Right and bottom are exclusive.
QRect Box(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

TEST(Transitions, StripedPaintersFollowTheirFormulas) {
    constexpr int W = 200;
    constexpr int H = 120;
    const struct {
        TIETransitionType Kind;
        int Percent;
        std::function<QRegion()> Expected;  // as the definition of the kind reads
    } cases[] = {
        {iettBarsInFromLeft, 25,
         [] {  // thickness e = Min(W, H) div 50 + 1 = 3; A = 2 PW = 100 reaches the even bars in from the left
             QRegion region;
             for (int f = 0; f < H + 3; f += 6) region += Box(0, f, 100, f + 3);
             return region;
         }},
        {iettBarsInFromLeft, 75,
         [] {  // A = 300 > W: the odd bars follow to A - W, behind full even ones
             QRegion region;
             for (int f = 3; f < H + 3; f += 6) region += QRegion(Box(0, f, 100, f + 3)) + Box(0, f - 3, W, f);
             return region;
         }},
        {iettBarsFrombothSides, 25,
         [] {  // A = PW = 50: odd bars from the left, even ones from the right
             QRegion region;
             for (int f = 0; f < H + 3; f += 6) region += QRegion(Box(0, f + 3, 50, f + 6)) + Box(W - 50, f, W, f + 3);
             return region;
         }},
        {iettBarsFromTop, 25,
         [] {  // B = 2 PH = 60: even columns from the top
             QRegion region;
             for (int h = 0; h < W + 3; h += 6) region += Box(h, 0, h + 3, 60);
             return region;
         }},
        {iettHorizontalBlinds, 50,
         [] {  // s = H div 40 + 1 = 4, a = MulDiv(s, 50, 100) = 2
             QRegion region;
             for (int y = 4; y - 4 < H; y += 8) region += Box(0, y - 2, W, y + 2);
             return region;
         }},
        {iettVerticalBlinds, 50,
         [] {  // s = W div 40 + 1 = 6, a = 3
             QRegion region;
             for (int x = 6; x - 6 < W; x += 12) region += Box(x - 3, 0, x + 3, H);
             return region;
         }},
        {iettUnevenBlindsFromLeft, 30,
         [] {  // PW = 60, a = MulDiv(PW, 30, 100) = 18
             QRegion region;
             for (int x = 0; x < W; x += 60) region += Box(x, 0, x + 18, H);
             return region;
         }},
        {iettRectanglesFromTheLeft, 50,
         [] {  // m = H div 20 = 6, a = 3, bands every 3 m from -m; then the uneven blinds of PW = 100, a = 50
             QRegion region;
             for (int y = -6; y < H; y += 18) region += Box(0, y - 3, W, y + 3);
             for (int x = 0; x < W; x += 100) region += Box(x, 0, x + 50, H);
             return region;
         }},
        {iettExpandingRectangles, 50,
         [] {  // cell c = Min(W, H) div 10 + 1 = 13, a = MulDiv(c, 50, 100) = 7
             QRegion region;
             for (int j = 0; 2 * j * 13 < H; ++j) {
                 for (int i = 0; 2 * i * 13 < W; ++i) {
                     const QPoint at((2 * i + 1) * 13, (2 * j + 1) * 13);
                     region += Box(at.x() - 7, at.y() - 7, at.x() + 7, at.y() + 7);
                 }
             }
             return region;
         }},
    };
    for (const auto& [kind, percent, expected] : cases) {
        SCOPED_TRACE(FindEffect(kind)->Name);
        const int step = (percent * 1024 + 50) / 100;
        EXPECT_EQ(Revealed(FrameAfter(kind, {0, step}), Chart(255)) ^ (expected() & QRect(0, 0, W, H)), QRegion());
    }
}

// The jitter is random, so only its structure is pinned: strips of one pitch share their reach, which lies within a
// tenth of the frame of the progress.
TEST(Transitions, ShredsAreStripsOfOnePitchWithinTheirJitter) {
    const QSize size(400, 300);  // pitch Min(W, H) div 200 + 1 = 2, jitter W div 10 = 40 around PW = 200
    const QRegion revealed = Revealed(FrameAfter(iettShreddedFromLeft, {0, 512}, size), Chart(255, size));
    std::set<int> reaches;
    for (int y = 0; y < size.height(); y += 2) {
        const QRegion strip = revealed & QRect(0, y, size.width(), 2);
        const QRect bounds = strip.boundingRect();
        ASSERT_EQ(strip, QRegion(bounds)) << y;
        EXPECT_EQ(bounds.top(), y);
        EXPECT_EQ(bounds.height(), 2);
        EXPECT_EQ(bounds.left(), 0);
        EXPECT_GE(bounds.width(), 160);
        EXPECT_LT(bounds.width(), 240);
        reaches.insert(bounds.width());
    }
    EXPECT_GT(reaches.size(), 20U);
}

TEST(Transitions, RandomSquaresAreTheSameThroughoutARun) {
    FrameComposer composer(Chart(0), Chart(255));
    composer.Paint(iettRandomBigBoxesEffect, 400, kBackground);
    const TBitmap first = composer.FrameBitmap;
    for (const int step : {200, 400}) composer.Paint(iettRandomBigBoxesEffect, step, kBackground);
    EXPECT_EQ(CountDifferences(composer.FrameBitmap.GetImage(), first), 0);
}

TEST(Transitions, TinyFramesSurviveEveryKind) {
    for (const QSize size : {QSize(1, 1), QSize(2, 41), QSize(37, 3)}) {
        for (const TIETransitionType kind : PaintedKinds()) {
            FrameComposer composer({size.width(), size.height()}, {size.width(), size.height()});
            for (const int step : {0, 1, 11, 500, 1024}) composer.Paint(kind, step, kBackground);
            ASSERT_EQ(composer.FrameBitmap.GetSize(), size);
        }
    }
}

TEST(Transitions, PanZoomFillsTheFrameOrIsCenteredOnTheBackground) {
    TIEBitmap source;
    source.Assign(Chart(0));
    FrameComposer composer({100, 100}, {100, 100});
    TCanvas& frame = composer.FrameBitmap.GetCanvas();
    const auto white = [](TCanvas& canvas) { canvas.FillRect(canvas.GetClipRect()); };

    composer.PaintPanZoom({&source, {0, 0, 100, 100}, {100, 20, 200, 120}}, 512, white);
    EXPECT_EQ(frame.GetPixel(0, 0), Old(50, 10));
    composer.PaintPanZoom({&source, {-50, 0, 50, 100}, {}}, 0, white);
    EXPECT_EQ(frame.GetPixel(24, 3), clWhite);
    EXPECT_EQ(frame.GetPixel(25, 3), Old(0, 3));
}

TEST(Transitions, TimingCurvesAndProgress) {
    EXPECT_EQ(TransitionStepAt(0.5, ttLinear), 512);
    EXPECT_EQ(TransitionStepAt(0, ttExponential), 6);
    EXPECT_EQ(TransitionStepAt(1, ttExponential), 1003);
    EXPECT_EQ(TransitionStepAt(0.001, ttLogarithmic), 0);
    EXPECT_EQ(TransitionStepAt(0.1, ttLogarithmic), 556);
    EXPECT_EQ(TransitionStepAt(1, ttLogarithmic), 1024);
    EXPECT_EQ(IETransitionProgressSize({0, 0, 600, 800}, 33).PW, 198);
}

}  // namespace
}  // namespace qm
