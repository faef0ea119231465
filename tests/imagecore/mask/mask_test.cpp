#include "imagecore/mask/mask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "imagecore/bitmap/sample_bitmaps.h"
#include "platform/graphics/canvas.h"

namespace qm::samples {
namespace {

using testing::ElementsAre;
using Points = std::vector<QPoint>;

TIEMask MaskOf(int width, int height, int bits, const Points& polygons = {}) {
    TIEMask mask;
    mask.AllocateBits(width, height, bits);
    mask.FillPolygons(bits == 1 ? 1 : 255, polygons);
    return mask;
}

Points Box(int x1, int y1, int x2, int y2) {
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

std::array<int, 4> BoxOf(const TIEMask& mask) {
    return {mask.BoxX1, mask.BoxY1, mask.BoxX2, mask.BoxY2};
}

std::vector<std::string> Sketch(int width, int height, const auto& symbolAt) {
    std::vector<std::string> rows(height);
    for (int i = 0; i < width * height; ++i) rows[i / width] += symbolAt(i % width, i / width);
    return rows;
}

std::vector<std::string> Sketch(const TIEMask& mask) {
    return Sketch(mask.GetWidth(), mask.GetHeight(),
                  [&](int x, int y) { return mask.IsPointInside(x, y) ? '#' : '.'; });
}

std::vector<std::string> Sketch(TBitmap& bitmap) {
    return Sketch(bitmap.GetWidth(), bitmap.GetHeight(), [&](int x, int y) {
        const TColor color = bitmap.GetCanvas().GetPixel(x, y);
        return color == clBlack ? '.' : color == clRed ? 'r' : color == clBlue ? 'b' : '#';
    });
}

class MaskOfEitherDepth : public testing::TestWithParam<int> {
protected:
    int Selected() const { return GetParam() == 1 ? 1 : 255; }
};
INSTANTIATE_TEST_SUITE_P(Bits, MaskOfEitherDepth, testing::Values(1, 8));

TEST_P(MaskOfEitherDepth, PolygonsFillBetweenPixelCorners) {
    const TIEMask triangle = MaskOf(7, 5, GetParam(), {{3, 0}, {6, 4}, {0, 4}});
    EXPECT_THAT(Sketch(triangle), ElementsAre(".......", "..##...", "..##...", ".####..", "......."));
    EXPECT_THAT(BoxOf(triangle), ElementsAre(0, 0, 5, 3));

    const TIEMask bowTie = MaskOf(4, 4, GetParam(), {{0, 0}, {4, 4}, {4, 0}, {0, 4}});
    EXPECT_THAT(Sketch(bowTie), ElementsAre("....", "#..#", "####", "#..#"));

    const TIEMask everything = MaskOf(10, 3, GetParam(), Box(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_TRUE(everything.IsFull);
    EXPECT_THAT(BoxOf(everything), ElementsAre(0, 0, 9, 2));
}

TEST_P(MaskOfEitherDepth, APolygonThatWritesNothingKeepsTheSelection) {
    Points points = Box(1, 1, 3, 3);
    for (const Points& idle : {Box(20, 20, 30, 30), Box(0, 4, 5, 4), Points{}}) {
        EXPECT_TRUE(MaskOf(5, 5, GetParam(), idle).IsEmpty());
        points.emplace_back(kPolygonBreak, 0);
        points.insert(points.end(), idle.begin(), idle.end());
    }
    EXPECT_THAT(BoxOf(MaskOf(5, 5, GetParam(), points)), ElementsAre(1, 1, 2, 2));
}

TEST_P(MaskOfEitherDepth, MovingShortensTheMoveOrCutsTheSelection) {
    const auto moved = [&](int dx, bool cut, int expectedDx) {
        TIEMask mask = MaskOf(12, 2, GetParam(), Box(2, 0, 9, 1));
        int dy = 1;
        mask.Translate(dx, dy, cut);
        EXPECT_EQ(dx, expectedDx);
        return mask;
    };
    EXPECT_THAT(Sketch(moved(-5, false, -2)), ElementsAre("............", "#######....."));
    EXPECT_THAT(Sketch(moved(-5, true, -5)), ElementsAre("............", "####........"));
    EXPECT_THAT(BoxOf(moved(6, true, 6)), ElementsAre(8, 1, 11, 1));
    EXPECT_TRUE(moved(INT_MIN, true, INT_MIN).IsEmpty());
}

TEST_P(MaskOfEitherDepth, InvertingAndResizingKeepBoxAndFullFlagTrue) {
    TIEMask mask = MaskOf(10, 2, GetParam());
    mask.Invert(Selected());
    EXPECT_TRUE(mask.IsEmpty());

    mask.FillPolygons(Selected(), Box(0, 0, 7, 2));
    mask.Invert(Selected());
    EXPECT_THAT(BoxOf(mask), ElementsAre(7, 0, 9, 1));

    mask.Fill(255);
    mask.SyncBoundingBox();
    mask.Resize(3, 1);
    EXPECT_TRUE(mask.IsFull);
    EXPECT_THAT(BoxOf(mask), ElementsAre(0, 0, 2, 0));
    mask.Resize(5, 2);
    EXPECT_FALSE(mask.IsFull);
    EXPECT_THAT(Sketch(mask), ElementsAre("###..", "....."));
}

TEST_P(MaskOfEitherDepth, FullySelectedPixelsAreCopiedExactlyInEveryFormat) {
    const TIEMask mask = MaskOf(12, 4, GetParam(), Box(7, 1, 11, 3));
    for (const TIEPixelFormat format : kFormats) {
        const TIEBitmap source = NoiseWithAlpha(12, 4, format);
        TIEBitmap part(4, 2, format);
        source.CopyPaletteTo(part);
        mask.CopySelectedPixels(part, source, true, false, true);
        TIEBitmap expected = source;
        expected.ResizeCanvas(11, 3, 0, 0);
        expected.ResizeCanvas(4, 2, 0, 0, iehRight, ievBottom);
        EXPECT_TRUE(IEBitmapsEqual(part, expected)) << int{format};

        TIEBitmap tooSmall(8, 2, format);
        source.CopyPaletteTo(tooSmall);
        mask.CopySelectedPixels(tooSmall, part, false, true, true);
        EXPECT_EQ(tooSmall.GetPixelRGB(7, 1), source.GetPixelRGB(7, 1));
    }
}

TEST_P(MaskOfEitherDepth, TheOutlineMarchesAndLeavesOutWhereTheViewCuts) {
    const TIEMask mask = MaskOf(8, 8, GetParam(), Box(1, 1, 4, 3));
    TBitmap screen(10, 8);
    TRect inner;
    mask.DrawOutline(screen.GetCanvas(), {0, 0, 10, 8}, {0, 0, 5, 4}, 0, clRed, clBlue, &inner);
    EXPECT_THAT(Sketch(screen), ElementsAre("..........", "..........", "..rrrrbb..", "..r....b..",  //
                                            "..r....b..", "..rbbbbr..", "..........", ".........."));
    EXPECT_EQ(inner, (TRect{3, 3, 8, 6}));

    // The top side runs on to the view's edge, where the left one is cut off.
    TBitmap scrolled(8, 8);
    mask.DrawOutline(scrolled.GetCanvas(), {0, 0, 8, 8}, {2, 0, 4, 4}, 4, clRed, clBlue);
    EXPECT_EQ(Sketch(scrolled)[2], "rrbb....");
    EXPECT_EQ(Sketch(scrolled)[3], "...b....");
}

// View pixel i shows picture pixel i * shown / size, rounded down, also where that ratio is no binary fraction.
TEST_P(MaskOfEitherDepth, TheMaskIsShownOnThePixelsThatShowItsPicture) {
    const TIEMask mask = MaskOf(10, 10, GetParam(), Box(4, 4, 8, 7));
    for (const int size : {25, 30, 7}) {
        const auto selected = [&](int x, int y) { return mask.IsPointInside(x * 10 / size, y * 10 / size); };
        TBitmap shaded(size, size);
        mask.DrawOnBitmap(shaded, {0, 0, size, size}, {0, 0, 10, 10}, 255, clWhite);
        TBitmap outlined(size, size);
        mask.DrawOutline(outlined.GetCanvas(), {0, 0, size, size}, {0, 0, 10, 10}, 0, clRed, clBlue);
        TRect shown{size, size, 0, 0};
        TRect outline = shown;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                EXPECT_EQ(shaded.GetCanvas().GetPixel(x, y) == clBlack, selected(x, y))
                    << size << ": " << x << ", " << y;
                if (selected(x, y)) shown = shown.United({x, y, x + 1, y + 1});
                if (outlined.GetCanvas().GetPixel(x, y) != clBlack) outline = outline.United({x, y, x + 1, y + 1});
            }
        }
        EXPECT_EQ(outline, shown) << size;
    }
}

TEST_P(MaskOfEitherDepth, TheSurroundIsShaded) {
    const TIEMask mask = MaskOf(4, 2, GetParam(), Box(1, 0, 3, 2));
    TBitmap screen(7, 2);
    // The picture ends at the sixth column.
    mask.DrawOnBitmap(screen, {-2, 0, 8, 4}, {0, 0, 4, 2}, -1, clRed);
    EXPECT_THAT(Sketch(screen), ElementsAre("....#..", ".....#."));
    mask.DrawOnBitmap(screen, {0, 0, 4, 2}, {0, 0, 4, 2}, 51, clWhite);
    EXPECT_EQ(screen.GetCanvas().GetPixel(0, 0), MakeColor(51, 51, 51));
    EXPECT_EQ(screen.GetCanvas().GetPixel(1, 0), clBlack);
}

TEST(Mask, OneBitValuesFollowTheirOwnRules) {
    TIEMask mask = MaskOf(10, 1, 1);
    mask.Fill(1);
    EXPECT_THAT(Sketch(mask), ElementsAre(".......#.."));
    EXPECT_EQ(mask.FillRowSpan(1, -3, 20, 0), 10);
    mask.CheckFull();
    EXPECT_TRUE(mask.IsFull);
    mask.FillRowSpan(255, 2, 8, 0);
    EXPECT_FALSE(mask.IsFull);
    for (const int x : {-1, 4, 10}) mask.SetPixel(x, 0, 255);
    EXPECT_THAT(Sketch(mask), ElementsAre("##..#....#"));
}

TEST(Mask, PartlySelectedPixelsAreBlended) {
    TIEMask mask = MaskOf(3, 1, 8);
    mask.SetPixel(0, 0, 128);
    mask.SetPixel(2, 0, 255);
    TIEBitmap dest(3, 1, ie24RGB);
    mask.CopySelectedPixels(dest, Filled(3, 1, ie24RGB, clWhite), false, false, true);
    EXPECT_THAT(Levels(dest, 0), ElementsAre(127, 0, 255));
    EXPECT_THAT(Levels(*dest.GetAlphaChannel(), 0), ElementsAre(128, 0, 255));
    EXPECT_FALSE(dest.GetAlphaChannel()->Full);
}

TEST(Mask, InvertsTheCanvasUnderTheSelection) {
    const TIEMask mask = MaskOf(12, 3, 1, Box(10, 1, 11, 2));
    TBitmap screen(6, 4);
    mask.DrawOnCanvas(screen.GetCanvas(), {0, 0, 6, 4}, {9, 1, 3, 2});
    EXPECT_THAT(Sketch(screen), ElementsAre("..##..", "..##..", "......", "......"));
    mask.DrawOnCanvas(screen.GetCanvas(), {0, 0, 6, 4}, {9, 1, 3, 2});
    EXPECT_THAT(Sketch(screen), testing::Each("......"));
}

}  // namespace
}  // namespace qm::samples
