#include <gmock/gmock.h>

#include <algorithm>

#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/bitmap_equality.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/filter/blur.h"
#include "imagecore/filter/convolve3x3.h"
#include "imagecore/filter/rank_filter.h"
#include "imagecore/filter/soft_shadow.h"
#include "imagecore/library/settings.h"
#include "imagecore/library/startup.h"
#include "imagecore/processing/processing_fixtures.h"
#include "imagecore/region/area_fill.h"
#include "imagecore/region/magic_wand.h"
#include "imagecore/region/rounded_corners.h"
#include "imagecore/resample/resample.h"
#include "imagecore/rotate/flip.h"
#include "platform/bytes.h"
#include "platform/scoped.h"

namespace qm::processing_test {
namespace {

using testing::Each;
using testing::ElementsAre;
using Drawing = std::vector<std::string>;

// '#' is white and '.' is black.
TIEBitmap Drawn(const Drawing& rows, TIEPixelFormat format = ie24RGB) {
    TIEBitmap bitmap(rows[0].size(), rows.size(), format);
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        for (int x = 0; x < bitmap.GetWidth(); ++x) bitmap.FillRect(x, y, x, y, rows[y][x] == '#' ? clWhite : clBlack);
    }
    return bitmap;
}

Drawing DrawingOf(const TIEBitmap& bitmap) {
    Drawing rows(bitmap.GetHeight());
    for (int i = 0; const TRGB color : ColorsOf(bitmap)) rows[i++ / bitmap.GetWidth()] += color == kBlack ? '.' : '#';
    return rows;
}

Drawing Selected(const TIEBitmap& bitmap, const std::function<void(TIEMask&)>& select) {
    TIEMask mask;
    mask.AllocateBits(bitmap.GetWidth(), bitmap.GetHeight(), 1);
    select(mask);
    TIEBitmap picture;
    picture.CopyFromMask(mask);
    return DrawingOf(picture);
}

TEST(MagicWand, OutlineOfOnePixelNamesEachCornerTwice) {
    TIEBitmap bitmap = Flat(30, 30, clWhite);
    bitmap.SetRGBPixel(10, 20, kRed);
    const std::vector<QPoint> expected{{10, 20}, {11, 20}, {11, 20}, {11, 21}, {11, 21}, {10, 21}, {10, 21}, {10, 20}};
    EXPECT_EQ(IEMagicWandPolygon(bitmap, 10, 20, 0, false), expected);
    EXPECT_TRUE(IEMagicWandPolygon(bitmap, 30, 0, 0, false).empty());
}

TEST(MagicWand, OutlineEnclosesExactlyTheRegion) {
    const Drawing shape{"........", "...####.", ".###..#.", ".#.#....", ".#.####.", "........"};
    const TIEBitmap bitmap = Drawn(shape);
    const auto outlined = [&](bool dilate) {
        return Selected(bitmap,
                        [&](TIEMask& mask) { mask.FillPolygons(1, IEMagicWandPolygon(bitmap, 3, 3, 0, dilate)); });
    };
    EXPECT_EQ(outlined(false), shape);
    EXPECT_EQ(outlined(true), (Drawing{"........", ".######.", ".######.", ".######.", ".######.", "........"}));
}

TEST(MagicWand, OnlyTheGlobalModeCrossesACorner) {
    const TIEBitmap bitmap = Drawn({"##..", "..##"});
    EXPECT_THAT(Selected(bitmap, [&](TIEMask& mask) { IEMagicWandFloodFill(bitmap, 3, 1, 255, mask, 254, false); }),
                ElementsAre("....", "..##"));
    EXPECT_THAT(Selected(bitmap, [&](TIEMask& mask) { IEMagicWandGlobal(bitmap, 3, 1, 1, mask, 254); }),
                ElementsAre("##..", "..##"));
}

TEST(RankFilter, OpeningAndClosingRemoveSpecks) {
    const auto filtered = [](RankFilterKind kind) {
        TIEBitmap bitmap = Drawn({"...#...###.###"});
        IEMinimumFilter24(bitmap, 1, kind, BoundsOf(bitmap));
        return DrawingOf(bitmap)[0];
    };
    EXPECT_EQ(filtered(RankFilterKind::Maximum), "..###.########");
    EXPECT_EQ(filtered(RankFilterKind::Opening), ".......###.###");
    EXPECT_EQ(filtered(RankFilterKind::Closing), "...#...#######");

    const Drawing gap{".......", ".......", "..#.#..", ".......", "......."};
    TIEBitmap bits = Drawn(gap, ie1g);
    IEErode1Bit(bits, 2, MorphologyKind::DilateFirst, 3, false);
    EXPECT_THAT(DrawingOf(bits), ElementsAre(gap[0], gap[1], "..###..", gap[3], gap[4]));
}

TEST(Convolution, PredefinedFiltersRepeatTheBorderAndTakeTheMagnitude) {
    const LibrarySession library;
    ASSERT_EQ(IEFilters3x3().size(), 9u);
    const auto convolved = [](const char* name) {
        TIEBitmap bitmap = Flat(4, 1, 0, ie8g);
        bitmap.SetBytePixel(0, 0, 30);
        bitmap.SetBytePixel(3, 0, 60);
        IEConvolve3x3Gray(bitmap, IEFilters3x3().at(IEFilterNames3x3().indexOf(name)), 0, 0, 3, 9);
        return Bytes(bitmap.GetScanLine(0), bitmap.GetScanLine(0) + 4);
    };
    EXPECT_THAT(convolved("None"), ElementsAre(30, 0, 0, 60));
    EXPECT_THAT(convolved("Blur"), ElementsAre(20, 10, 20, 60));
    EXPECT_THAT(convolved("Edges"), ElementsAre(90, 90, 180, 60));
}

TEST(Blur, RectangleIsBlurredAsAPictureOfItsOwn) {
    TIEBitmap bitmap = Noise(50, 20, ie8g);
    TIEBitmap part = CopyOfArea(bitmap, {10, 0, 50, 15});
    IEGaussBlur(part, 2);
    TIEBitmap expected = bitmap;
    part.CopyRectTo(expected, 0, 0, 10, 0, 40, 15);

    IEBlurGrayRect(bitmap, 10, -5, 99, 14, 2);
    EXPECT_TRUE(IEBitmapsEqual(bitmap, expected));
    EXPECT_EQ(IEBuildGaussKernel(5).HalfWidth, 21);
}

TEST(Blur, SharedOutIsTheRowPassThenTheColumnPass) {
    // Wider than a strip of the vertical pass, and tall enough for three bands on each of seven workers.
    const int processors = IEProcessorCountCache.exchange(7);
    const ScopeExit restore([=] { IEProcessorCountCache = processors; });
    constexpr int kWidth = 1601;
    constexpr int kHeight = 400;
    constexpr double kRadius = 1.5;
    TIEBitmap bitmap = Noise(kWidth, kHeight, ie24RGB);
    TIEBitmap expected = bitmap;
    const TIEGaussKernel kernel = IEBuildGaussKernel(kRadius);
    Bytes line(3 * std::max(kWidth, kHeight));
    Bytes blurred(line.size());
    for (int y = 0; y < kHeight; ++y) {
        IEGaussBlurRow24(kernel, expected.GetScanLine(y), blurred.data(), kWidth);
        std::copy_n(blurred.begin(), 3 * kWidth, expected.GetScanLine(y));
    }
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) std::copy_n(expected.GetScanLine(y) + 3 * x, 3, &line[3 * y]);
        IEGaussBlurRow24(kernel, line.data(), blurred.data(), kHeight);
        for (int y = 0; y < kHeight; ++y) std::copy_n(&blurred[3 * y], 3, expected.GetScanLine(y) + 3 * x);
    }

    IEGaussBlur(bitmap, kRadius);
    EXPECT_TRUE(IEBitmapsEqual(bitmap, expected));
}

TEST(SoftShadow, ObjectShadowStaysWithinItsMarginAndBehindTheObject) {
    for (const TIEPixelFormat format : {ie24RGB, ie8g, ie1g}) {
        TIEBitmap layer = Flat(80, 80, clWhite, format);
        TIEBitmap& alpha = *layer.GetAlphaChannel();
        alpha.Fill(0);
        alpha.FillRect(30, 30, 39, 39, 255);
        alpha.SetBytePixel(2, 2, 99);
        EXPECT_EQ(IEObjectSoftShadow(layer, 30, 30, 39, 39, {.Offset = {3, 3}, .Color = kBlack}), 16);

        EXPECT_EQ(alpha.GetBytePixel(2, 2), 99);
        EXPECT_EQ(alpha.GetBytePixel(30, 30), 255);
        EXPECT_EQ(layer.GetPixelRGB(39, 39), kWhite);
        EXPECT_THAT(Bytes(alpha.GetScanLine(37) + 41, alpha.GetScanLine(37) + 45), ElementsAre(255, 170, 85, 0));
        EXPECT_EQ(layer.GetPixelRGB(42, 37), format == ie8g ? kWhite : kBlack);
    }
}

TEST(SoftShadow, ShowsThroughATranslucentPicture) {
    TIEBitmap bitmap = Flat(9, 9, clWhite);
    bitmap.GetAlphaChannel()->Fill(128);
    IEApplySoftShadow(bitmap, {.Radius = 1, .Color = kRed}, false);
    EXPECT_THAT(ColorsOf(*bitmap.GetAlphaChannel()), Each(GrayRGB(191)));
    // White at 128 over red at 128 shows over black as about (255, 128, 128): the colour times the alpha.
    EXPECT_THAT(ColorsOf(bitmap), Each(IEMakeRGB(255, 170, 170)));
}

// Beside the picture the shadow fades with the intensity; a translucent pixel lies over it as faded as that.
TEST(SoftShadow, FadesAlikeBesideAndUnderATranslucentPixel) {
    const std::tuple<int, int, int, TRGB> cases[] = {
        {100, 255, 255, GrayRGB(128)},
        {50, 127, 191, GrayRGB(170)},
        {0, 85, 170, GrayRGB(191)},
    };
    for (const auto& [intensity, beside, under, color] : cases) {
        SCOPED_TRACE(intensity);
        TIEBitmap bitmap = Flat(30, 10, clWhite);
        TIEBitmap& alpha = *bitmap.GetAlphaChannel();
        alpha.Fill(0);
        alpha.FillRect(0, 0, 14, 9, 255);
        alpha.SetBytePixel(17, 5, 128);
        IEApplySoftShadow(bitmap, {.Radius = 1, .Offset = {8, 0}, .Color = kBlack, .Intensity = intensity}, false);
        EXPECT_EQ(alpha.GetBytePixel(18, 5), beside);
        EXPECT_EQ(alpha.GetBytePixel(17, 5), under);
        EXPECT_EQ(bitmap.GetPixelRGB(17, 5), color);
    }
}

TEST(Areas, RoundedCornersAreCutFromTheAlphaChannel) {
    TIEBitmap bitmap = Flat(100, 100, clRed);
    IERoundAlphaCorners(bitmap, 8, 8);
    const TIEBitmap rounded = bitmap;
    for (const int x : {0, 99}) {
        for (const int y : {0, 99}) EXPECT_EQ(rounded.GetAlphaPixel(x, y), 0);
        EXPECT_EQ(rounded.GetAlphaPixel(x, 9), 255);
    }
    EXPECT_EQ(rounded.GetAlphaPixel(4, 4), 255);
    EXPECT_FALSE(rounded.GetAlphaChannel()->Full);

    IEColorizeTransparentPixels(bitmap, kWhite);
    EXPECT_EQ(bitmap.GetPixelRGB(0, 0), kWhite);
    EXPECT_EQ(bitmap.GetPixelRGB(4, 4), kRed);
}

TEST(Areas, FillReadsTheColorByPixelFormat) {
    const TRGB cyan = IEMakeRGB(0, 255, 255);
    for (const auto& [format, filled] : {std::pair(ie1g, kBlack), {ie8g, GrayRGB(201)}, {ieRGB48, cyan}}) {
        TIEBitmap bitmap = Flat(2, 1, clWhite, format);
        IEFillRectLoop(bitmap, {1, 0, 9, 9}, cyan);
        EXPECT_THAT(ColorsOf(bitmap), ElementsAre(kWhite, filled));
    }
}

TEST(Areas, FlipKeepsThePalette) {
    TIEBitmap bitmap = Noise(7, 1, ie8p);
    auto expected = ColorsOf(bitmap);
    std::ranges::reverse(expected);
    IEFlip(bitmap, fdHorizontal);
    EXPECT_EQ(ColorsOf(bitmap), expected);
}

}  // namespace
}  // namespace qm::processing_test
