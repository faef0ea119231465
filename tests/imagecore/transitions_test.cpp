#include <gmock/gmock.h>

#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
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

std::vector<TIETransitionType> PaintedKinds() {
    std::vector<TIETransitionType> kinds;
    for (int kind = iettNone + 1; kind < iettPanZoom; ++kind) kinds.push_back(TIETransitionType(kind));
    return kinds;
}

// The kinds of the effect table reach 0 % at their first step; the frame composer paints the others by the step.
bool GoesByPercentage(TIETransitionType kind) {
    return FindEffect(kind)->Proc != nullptr;
}

// Where a kind may still show the start picture at the end of a run; null where it may not anywhere.
using Leftover = std::function<bool(QPoint pixel)>;

// The last slice of a sweep stays closed: 3.6 degrees from straight up towards the side that the sweep reaches last.
// Its pixels are those within a pixel of it, for its corners lie on whole pixels. `turn` is 1 clockwise, else -1.
Leftover LastSlice(QSize size, int turn) {
    const QPoint center(size.width() / 2, size.height() / 2);
    const double angle = 3.6 * std::numbers::pi / 180;
    const QPointF up(0, -1);
    const QPointF last(-turn * std::sin(angle), -std::cos(angle));
    const auto cross = [](QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); };
    const auto distanceToRay = [=](QPointF point, QPointF direction) {
        const bool behind = QPointF::dotProduct(point, direction) <= 0;
        return behind ? std::hypot(point.x(), point.y()) : std::abs(cross(point, direction));
    };
    return [=](QPoint pixel) {
        const QPointF arm = QPointF(pixel - center) + QPointF(0.5, 0.5);
        const bool inside = turn * cross(last, arm) >= 0 && turn * cross(arm, up) >= 0;
        return inside || std::min(distanceToRay(arm, up), distanceToRay(arm, last)) <= 1;
    };
}

Leftover LeftoverOf(TIETransitionType kind, QSize size) {
    const auto column = [](int x) { return [x](QPoint pixel) { return pixel.x() == x; }; };
    const auto row = [](int y) { return [y](QPoint pixel) { return pixel.y() == y; }; };
    const auto whole = [](QPoint) { return true; };
    const int oddColumn = size.width() % 2 != 0 ? size.width() : -1;
    const int oddRow = size.height() % 2 != 0 ? size.height() : -1;
    // Shreds that part in the middle or meet there leave its odd column or row: the last one, or the middle one.
    const auto middle = [](int odd) { return odd < 0 ? -1 : odd - 1; };
    const auto meeting = [](int odd) { return odd < 0 ? -1 : odd / 2; };
    switch (kind) {
        case iettFadeOut: return whole;  // it ends on the background
        case iettRightLeft2:
        case iettPageFlipEffect2: return column(0);  // the line
        case iettDownUp2: return row(0);
        case iettRandomPoints:
        case iettRandomBoxes: return whole;  // counted apart
        case iettSweepClockwise: return LastSlice(size, 1);
        case iettSweepCounterClockwise: return LastSlice(size, -1);
        case iettShreddedFromTopAndVerticalCenter:
        case iettShreddedFromBottomAndVerticalCenter:
        case iettShreddedOutFromVerticalCenter: return column(middle(oddColumn));
        case iettShreddedInToVerticalCenter: return column(meeting(oddColumn));
        case iettShreddedFromHorizonAndLeft:
        case iettShreddedFromHorizonAndRight:
        case iettShreddedOutFromHorizon: return row(middle(oddRow));
        case iettShreddedInToHorizon: return row(meeting(oddRow));
        case iettShreddedFromCenter:
            return [=](QPoint pixel) { return pixel.x() == middle(oddColumn) || pixel.y() == middle(oddRow); };
        case iettShreddedToCenter:
            return [=](QPoint pixel) { return pixel.x() == meeting(oddColumn) || pixel.y() == meeting(oddRow); };
        default: return nullptr;
    }
}

// The shreds and speckles jitter beyond their front, and the build-ups stretch a strip over the frame from the start.
// The fade in begins on the background, and two wipes draw their line already.
bool ShowsTheEndEarly(TIETransitionType kind) {
    const QString name = FindEffect(kind)->Name;
    return name.startsWith("Shredded") || name.startsWith("Speckled") || name.startsWith("Build up") ||
           kind == iettFadeIn || kind == iettLeftRight2 || kind == iettUpDown2;
}

// The pixels of the frame that differ from the picture and are not `allowed` to.
int CountStrayPixels(const TBitmap& frame, const TBitmap& picture, const Leftover& allowed = nullptr) {
    int count = 0;
    const int width = frame.GetWidth();
    for (int y = 0; y < frame.GetHeight(); ++y) {
        const auto* got = reinterpret_cast<const TRGB*>(frame.GetScanLine(y));
        const auto* wanted = reinterpret_cast<const TRGB*>(picture.GetScanLine(y));
        if (std::memcmp(got, wanted, width * sizeof(TRGB)) == 0) continue;
        for (int x = 0; x < width; ++x) {
            if (std::memcmp(&got[x], &wanted[x], sizeof(TRGB)) != 0 && !(allowed && allowed({x, y}))) ++count;
        }
    }
    return count;
}

int CountDifferences(const TBitmap& frame, const TBitmap& picture) {
    return CountStrayPixels(frame, picture);
}

// Lengths from 1 to 130, densely where they are small or near the divisors of the geometry; each meets a fifth of
// the others, short and long ones of both parities. Then thin frames, frames of odd sides, and a few large enough to be
// cut into several cells.
std::vector<QSize> SampledSizes() {
    const int lengths[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13,  17,  19,  20,  21,  29, 39,
                           40, 41, 48, 49, 50, 51, 59, 64, 79, 89, 99, 100, 101, 119, 121, 129, 130};
    std::vector<QSize> sizes;
    const int count = std::ssize(lengths);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            if ((i + 2 * j) % 5 == 0) sizes.emplace_back(lengths[i], lengths[j]);
        }
    }
    for (const QSize more :
         {QSize(300, 19), QSize(19, 300), QSize(130, 19), QSize(19, 130), QSize(1, 99), QSize(99, 1), QSize(300, 2),
          QSize(2, 300), QSize(17, 9), QSize(28, 100), QSize(100, 28), QSize(64, 48), QSize(130, 79), QSize(79, 130),
          QSize(201, 120), QSize(121, 201), QSize(641, 479), QSize(1025, 3), QSize(3, 1025)}) {
        sizes.push_back(more);
    }
    return sizes;
}

// What went wrong for one kind, size by size.
struct Failures {
    int Count = 0;
    QStringList Examples;

    void Add(QSize size, const char* run, int pixels) {
        if (pixels == 0 || ++Count > 10) return;
        Examples << QString("%1 x %2 %3: %4").arg(size.width()).arg(size.height()).arg(run).arg(pixels);
    }
    std::string Describe() const {
        return QString("%1 cases, such as %2").arg(Count).arg(Examples.join("; ")).toStdString();
    }
};

// Each size runs every kind in the given steps after 0 %, and once more in one jump when `steps` has more than one.
void RunEveryKind(const std::vector<QSize>& sizes, const std::vector<int>& steps) {
    std::map<TIETransitionType, Failures> early;
    std::map<TIETransitionType, Failures> late;
    for (const QSize size : sizes) {
        FrameComposer composer(Chart(0, size), Chart(255, size));
        const TBitmap& start = composer.StartBitmap;
        const TBitmap& end = composer.EndBitmap;
        for (const TIETransitionType kind : PaintedKinds()) {
            const Leftover leftover = LeftoverOf(kind, size);
            // 0 % is the first step of the effect table's kinds, and step 0 of the others.
            composer.Paint(kind, 0, kBackground);
            if (GoesByPercentage(kind)) composer.Paint(kind, 1, kBackground);
            if (!ShowsTheEndEarly(kind)) early[kind].Add(size, "at 0 %", CountDifferences(composer.FrameBitmap, start));
            for (const int step : steps) composer.Paint(kind, step, kBackground);
            late[kind].Add(size, "in steps", CountStrayPixels(composer.FrameBitmap, end, leftover));
            if (steps.size() == 1) continue;

            composer.Paint(kind, 0, kBackground);
            composer.Paint(kind, kLastTransitionStep, kBackground);
            late[kind].Add(size, "in one jump", CountStrayPixels(composer.FrameBitmap, end, leftover));
        }
    }
    for (const auto& [kind, failures] : early) {
        EXPECT_EQ(failures.Count, 0) << FindEffect(kind)->Name << " changes the start picture in "
                                     << failures.Describe();
    }
    for (const auto& [kind, failures] : late) {
        EXPECT_EQ(failures.Count, 0) << FindEffect(kind)->Name << " leaves the start picture in "
                                     << failures.Describe();
    }
}

// At 0 % every kind shows the start picture and at 100 % the end picture, but for the few that cannot.
TEST(Transitions, EveryKindLeadsFromTheStartPictureToTheEndPicture) {
    RunEveryKind(SampledSizes(), {371, 1001, kLastTransitionStep});
}

TEST(Transitions, EveryKindLeadsToTheEndPictureOnALargeFrame) {
    RunEveryKind({QSize(1920, 1080)}, {kLastTransitionStep});
}

// The points and boxes land at random, so a few places stay unhit.
TEST(Transitions, RandomPointsAndBoxesCoverAlmostTheWholeFrame) {
    for (const QSize size : {kSize, QSize(121, 201), QSize(201, 120)}) {
        const int area = size.width() * size.height();
        for (const auto& [kind, unhit] :
             {std::pair(iettRandomPoints, area / 50), std::pair(iettRandomBoxes, area / 20)}) {
            const TBitmap end = Chart(255, size);
            EXPECT_LE(CountDifferences(TBitmap(FrameAfter(kind, {0, kLastTransitionStep}, size)), end), unhit);
        }
    }
}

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
    EXPECT_EQ(CountDifferences(composer.FrameBitmap, first), 0);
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
