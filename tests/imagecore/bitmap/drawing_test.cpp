#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <climits>

#include "imagecore/bitmap/hint_boxes.h"
#include "imagecore/bitmap/sample_bitmaps.h"
#include "imagecore/library/debug_log.h"
#include "imagecore/resample/resample.h"
#include "platform/scoped.h"

namespace qm::samples {
namespace {

using testing::ElementsAre;

// The levels of a black row of `width` pixels after `source` was drawn over `to`.
std::vector<int> Drawn(const TIEBitmap& source, int width, PixelArea to, const RenderOptions& options = {}) {
    TIEBitmap dest(width, 1, ie24RGB);
    source.RenderToTIEBitmapEx(dest, to, Whole(source), options);
    return Levels(dest, 0);
}

TRGB DrawnPixel(const TIEBitmap& source, const RenderOptions& options = {}, TColor ground = clBlack) {
    TIEBitmap dest = Filled(1, 1, ie24RGB, ground);
    source.RenderToTIEBitmapEx(dest, Whole(dest), Whole(source), options);
    return dest.GetRGBPixel(0, 0);
}

TEST(BitmapDrawing, EveryFormatIsScaledAndWeightedByItsAlpha) {
    for (const TIEPixelFormat format : kFormats) {
        for (const int transparency : {255, 100}) {
            TIEBitmap source = NoiseWithAlpha(9, 4, format);
            source.SetAlphaPixel(0, 0, 255);
            const TIEBitmap ground = Noise(18, 8, ie24RGB, 3);
            TIEBitmap dest = ground;
            source.RenderToTIEBitmap(dest, Whole(dest), Whole(source), transparency);
            for (int i = 0; i < 18 * 8; ++i) {
                const int x = i % 18;
                const int y = i / 18;
                const int weight = std::min<int>(source.GetAlphaPixel(x / 2, y / 2), transparency);
                const int s = source.GetPixelRGB(x / 2, y / 2).R;
                const int d = ground.GetRGBPixel(x, y).R;
                const int expected = weight == 255 ? s : d + static_cast<int>(std::floor((s - d) * weight / 256.0));
                ASSERT_EQ(dest.GetRGBPixel(x, y).R, expected) << "format " << int{format} << " at " << i;
            }
        }
    }
}

TEST(BitmapDrawing, AlphaCountsOnlyWhenEnabledAndNotFull) {
    TIEBitmap white = Filled(1, 1, ie24RGB, clWhite);
    EXPECT_EQ(DrawnPixel(white, {.Transparency = 128}), GrayRGB(127));
    white.SetAlphaPixel(0, 0, 0);
    EXPECT_EQ(DrawnPixel(white), GrayRGB(0));
    EXPECT_EQ(DrawnPixel(white, {.EnableAlpha = false}), GrayRGB(255));
    white.GetAlphaChannel()->Full = true;
    EXPECT_EQ(DrawnPixel(white), GrayRGB(255));
}

TEST(BitmapDrawing, EdgesClipRectangleAndMapsDecideWhatIsDrawn) {
    const TIEBitmap source = Numbered(8, 1);
    EXPECT_THAT(Drawn(source, 4, {-1, 0, 4, 1}), ElementsAre(3, 5, 7, 0));
    EXPECT_THAT(Drawn(source, 4, {1, 0, 16, 1}), ElementsAre(0, 1, 1, 2));
    EXPECT_THAT(Drawn(source, 4, {0, 0, 8, 1}, {.ClipRect = TRect{1, 0, 2, 0}}), ElementsAre(0, 2, 3, 0));
    EXPECT_THAT(Drawn(source, 4, {0, 0, 4, 1}, {.XMap = std::array{7, 0, 8, 9}}), ElementsAre(8, 1, 0, 0));
    for (const int x : {INT_MIN, -8, 4, INT_MAX}) EXPECT_THAT(Drawn(source, 4, {x, 0, 8, 1}), ElementsAre(0, 0, 0, 0));
    EXPECT_THAT(Drawn(source, 4, {1, 0, INT_MAX, 1}), ElementsAre(0, 1, 1, 1));
}

TEST(BitmapDrawing, DisplaySettingsChangeWhatIsShown) {
    TIEBitmap words = Filled(1, 1, ie16g, 1500);
    words.RangeLow = 1000;
    words.RangeHigh = 2000;
    EXPECT_EQ(DrawnPixel(words), GrayRGB(127));

    for (const TIEPixelFormat format : {ie24RGB, ie32RGB, ieRGB48}) {
        TIEBitmap color = Filled(1, 1, format, MakeColor(100, 138, 250));
        color.Contrast = 10;
        color.ChannelOffset = {format == ieRGB48 ? 5 * 256 : 5, 0, 0, 0};
        const int fromLowByte = format == ieRGB48 ? 1 : 0;
        EXPECT_EQ(DrawnPixel(color), IEMakeRGB(82, 148 + fromLowByte, 255));
    }
}

TEST(BitmapDrawing, ABlendOperationIsWeightedAfterwards) {
    const TIEBitmap source = Filled(1, 1, ie24RGB, MakeColor(100, 100, 100));
    EXPECT_EQ(DrawnPixel(source, {.Operation = ieboAdd}, clGray), GrayRGB(228));
    EXPECT_EQ(DrawnPixel(source, {.Transparency = 128, .Operation = ieboAdd}, clGray), GrayRGB(178));
}

TEST(BitmapDrawing, AFilterScalesPixelsAndAlphaBeforeDrawing) {
    const TIEBitmap source = NoiseWithAlpha(12, 12, ie24RGB);
    TIEBitmap scaled(5, 7, ie24RGB);
    ResampleBitmap(source, scaled, rfTriangle);

    TIEBitmap expected = Filled(5, 7, ie24RGB, clOlive);
    TIEBitmap drawn = expected;
    scaled.RenderToTIEBitmap(expected, Whole(scaled), Whole(scaled));
    source.RenderToTIEBitmap(drawn, Whole(drawn), Whole(source), 255, rfTriangle);
    EXPECT_TRUE(IEBitmapsEqual(drawn, expected));
    source.StretchRectTo(drawn, Whole(drawn), Whole(source), rfTriangle, 255);
    EXPECT_TRUE(IEBitmapsEqual(drawn, scaled));

    TIEBitmap stripes(16, 16, ie1g);
    for (int x = 0; x < 16; x += 2) stripes.FillRect(x, 0, x, 15, 1);
    EXPECT_NEAR(DrawnPixel(stripes, {.Filter = rfTriangle}).G, 128, 30);
}

TEST(BitmapDrawing, StretchingReplacesColourAndAlpha) {
    TIEBitmap source = Numbered(2, 1);
    source.SetPixelFormat(ie24RGB);
    TIEBitmap dest = Filled(4, 1, ie24RGB, clWhite);
    source.StretchRectTo(dest, {-1, 0, 4, 1}, Whole(source), rfNone, 200);
    EXPECT_THAT(Levels(dest, 0), ElementsAre(1, 2, 2, 255));
    EXPECT_THAT(Levels(*dest.GetAlphaChannel(), 0), ElementsAre(200, 200, 200, 255));
    source.SetAlphaPixel(1, 0, 30);
    source.StretchRectTo(dest, {1, 0, 2, 1}, Whole(source), rfNone, 100);
    EXPECT_THAT(Levels(*dest.GetAlphaChannel(), 0), ElementsAre(200, 100, 30, 255));
}

TEST(BlendOperations, GiveTheirKnownValues) {
    // Each row has the result for s = 100 over d = 200, then for s = 200 over d = 40.
    const struct {
        TIEBlendOperation operation;
        int first, second;
    } cases[] = {
        {ieboCopy, 100, 200},
        {ieboAdd, 255, 240},
        {ieboDifference, 100, 160},
        {ieboDivide, 2, 0},
        {ieboMultiply, 78, 31},
        {ieboOr, 236, 232},
        {ieboAnd, 64, 8},
        {ieboXor, 172, 224},
        {ieboLighten, 200, 200},
        {ieboDarken, 100, 40},
        {ieboAverage, 150, 120},
        {ieboScreen, 222, 209},
        {ieboNegation, 210, 240},
        {ieboExclusion, 144, 178},
        {ieboOverlay, 189, 62},
        {ieboHardLight, 156, 163},
        {ieboSoftLight, 190, 74},
        {ieboSoftLightFast, 190, 58},
        {ieboColorDodge, 255, 186},
        {ieboColorBurn, 115, 0},
        {ieboInverseColorDodge, 255, 238},
        {ieboInverseColorBurn, 57, 0},
        {ieboSoftDodge, 156, 93},
        {ieboSoftBurn, 185, 119},
        {ieboReflect, 255, 29},
        {ieboGlow, 181, 186},
        {ieboFreeze, 225, 24},
        {ieboHeat, 135, 180},
        {ieboSubtractive, 44, 0},
        {ieboInterpolation, 157, 122},
        {ieboStamp, 144, 184},
        {TIEBlendOperation{43}, 200, 40},
    };
    for (const auto& [operation, first, second] : cases) {
        TRGB dest = IEMakeRGB(200, 40, 200);
        IEBlendPixel(IEMakeRGB(100, 200, 100), dest, operation, 0);
        EXPECT_EQ(dest.R, first) << int{operation};
        EXPECT_EQ(dest.G, second) << int{operation};
        EXPECT_EQ(dest.B, first) << int{operation};
        // The extremes are where a division by zero would hide.
        for (const int level : {0, 255}) IEBlendPixel(IEMakeRGB(0, 255, 0), dest = GrayRGB(level), operation, 0);
    }
}

TEST(BlendOperations, SomeWorkOnTheWholePixel) {
    const std::pair<TIEBlendOperation, TRGB> cases[] = {
        {ieboRed, IEMakeRGB(255, 50, 150)},         {ieboGreen, IEMakeRGB(50, 0, 150)},
        {ieboBlue, IEMakeRGB(50, 50, 0)},           {ieboHue, IEMakeRGB(150, 50, 50)},
        {ieboSaturation, IEMakeRGB(0, 0, 200)},     {ieboColor, IEMakeRGB(200, 0, 0)},
        {ieboHueLightness, IEMakeRGB(191, 64, 64)}, {ieboAnaglyphGray, IEMakeRGB(58, 53, 53)},
        {ieboAnaglyphColor, IEMakeRGB(50, 0, 0)},   {ieboAnaglyphOptimized, IEMakeRGB(63, 90, 0)},
        {ieboEvenRows, IEMakeRGB(50, 50, 150)},     {ieboOddRows, IEMakeRGB(255, 0, 0)},
    };
    for (const auto& [operation, expected] : cases) {
        TRGB dest = IEMakeRGB(50, 50, 150);
        IEBlendPixel(IEMakeRGB(255, 0, 0), dest, operation, 3);
        const int rounding = operation >= ieboHue && operation <= ieboHueLightness ? 1 : 0;
        EXPECT_NEAR(dest.R, expected.R, rounding) << int{operation};
        EXPECT_NEAR(dest.G, expected.G, rounding) << int{operation};
        EXPECT_NEAR(dest.B, expected.B, rounding) << int{operation};
    }
}

TEST(CanvasOutput, EveryFormatArrivesWhole) {
    for (const TIEPixelFormat format : kFormats) {
        const TIEBitmap source = Noise(9, 5, format);
        TIEBitmap page(20, 12, ie24RGB);
        source.RenderToCanvas(page.GetCanvas(), 1, 2, 18, 10);
        for (int i = 0; i < 45; ++i) {
            ASSERT_EQ(page.GetRGBPixel(1 + i % 9 * 2, 2 + i / 9 * 2), source.GetPixelRGB(i % 9, i / 9)) << int{format};
        }
    }
}

TEST(CanvasOutput, StripsJoinWithoutSeams) {
    QTemporaryFile log;
    ASSERT_TRUE(log.open());
    const ScopedValue logName(IEDebugLogFileName, log.fileName());
    TIEBitmap source = Noise(7, 7, ie24RGB);
    source.MemoryThreshold = 4 * 60 * 8;
    TIEBitmap expected(20, 19, ie24RGB);
    ResampleBitmap(source, expected, rfBell);
    TIEBitmap page(20, 19, ie24RGB);
    source.RenderToCanvas(page.GetCanvas(), 0, 0, 20, 19, rfBell);
    EXPECT_TRUE(IEBitmapsEqual(page, expected));
    EXPECT_THAT(log.readAll().toStdString(), testing::ContainsRegex("stripHeight=8.*PrintPict y=16"));

    for (const TResampleFilter filter : {rfNone, rfBell}) {
        Filled(4, 4, ie24RGB, clGray).RenderToCanvas(page.GetCanvas(), 0, 0, 20, 19, filter, 2.2);
        EXPECT_EQ(page.GetRGBPixel(10, 10), GrayRGB(186));
    }
}

TEST(HintBoxes, ATextBoxStaysInsideAndCanBeTakenAway) {
    const TIEBitmap ground = Noise(120, 60, ie24RGB);
    TIEBitmap screen = ground;
    TCanvas& canvas = screen.GetCanvas();
    TBitmap saved;
    int x = 115;
    int y = -20;
    IEDrawTextBox(canvas, x, y, "12 x 7", {}, {.Color = clYellow}, saved, 120, 60, clWhite, clNavy);
    EXPECT_EQ(QPoint(x + saved.GetWidth(), y), QPoint(119, 0));
    EXPECT_EQ(canvas.GetPixel(x + 6, 8), clWhite);
    EXPECT_EQ(canvas.GetPixel(x + 7, 7), clYellow);
    EXPECT_EQ(canvas.GetPixel(118, 8), clNavy);
    canvas.Draw(x, y, saved);
    EXPECT_TRUE(IEBitmapsEqual(screen, ground));
}

TEST(HintBoxes, AHintIsTranslucentAndAsWideAsItsWidestText) {
    TBitmap screen(200, 60);
    TCanvas& canvas = screen.GetCanvas();
    int x = -20;
    int y = -20;
    IEDrawInteractionHint(canvas, x, y, "00000 x 00000", "1");
    EXPECT_EQ(QPoint(x, y), QPoint(0, 0));
    const int width = canvas.TextWidth("00000 x 00000") + 12;
    EXPECT_NEAR(ToRGB(canvas.GetPixel(width - 5, 12)).R, 128, 1);
    EXPECT_EQ(canvas.GetPixel(width - 1, 12), clGray);
    EXPECT_EQ(canvas.GetPixel(width + 1, 12), clBlack);
}

}  // namespace
}  // namespace qm::samples
