#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/bitmap/platform_bitmaps.h"
#include "imagecore/bitmap/sample_bitmaps.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/mask/mask.h"

namespace qm::samples {
namespace {

using testing::ElementsAre;

TEST(BitmapAlpha, StartsOpaqueAndMergesWithoutTouchingOpaquePixels) {
    TIEBitmap bitmap = Filled(3, 1, ie24RGB, clWhite);
    EXPECT_EQ(std::as_const(bitmap).GetAlphaChannel(), nullptr);
    EXPECT_TRUE(bitmap.GetAlphaChannel()->Full);
    EXPECT_EQ(bitmap.GetAlphaChannel()->GetAlphaChannel(), nullptr);
    bitmap.SetAlphaPixel(1, 0, 128);
    bitmap.SetAlphaPixel(2, 0, 0);
    EXPECT_FALSE(bitmap.GetAlphaChannel()->Full);
    bitmap.RemoveAlphaChannel(true, clBlack);
    EXPECT_THAT(Levels(bitmap, 0), ElementsAre(255, 127, 0));
    EXPECT_FALSE(bitmap.HasAlphaChannel());
}

TEST(BitmapAlpha, AssignReplacesItAndAssignImageKeepsIt) {
    TIEBitmap bitmap = NoiseWithAlpha(4, 4, ie24RGB);
    const TIEBitmap palettePicture = Noise(4, 4, ie8p);
    bitmap.AssignImage(TIEBitmap(palettePicture));
    EXPECT_TRUE(IEBitmapsEqual(*bitmap.GetAlphaChannel(), Noise(4, 4, ie8g, 2)));
    EXPECT_EQ(bitmap.GetPixelRGB(3, 3), palettePicture.GetPixelRGB(3, 3));
    bitmap.Assign(*bitmap.GetAlphaChannel());
    EXPECT_TRUE(IEBitmapsEqual(bitmap, Noise(4, 4, ie8g, 2)));
    EXPECT_EQ(bitmap.GetPaletteLength(), 0);
}

TEST(BitmapFill, OnlyTheMaximumMakesItFull) {
    const struct {
        TIEPixelFormat format;
        double maximum;
        double less;
    } cases[] = {{ie1g, 256, 0}, {ie8g, 255, 254}, {ie16g, 65535, 255}, {ie32f, 1, 0.75}, {ieRGB48, clWhite, clRed}};
    for (const auto& [format, maximum, less] : cases) {
        TIEBitmap bitmap = Filled(9, 2, format, maximum);
        EXPECT_EQ(bitmap.GetPixelRGB(8, 1), GrayRGB(255));
        bitmap.FillRect(-5, 1, INT_MAX, INT_MAX, 0.75);
        EXPECT_EQ(bitmap.GetPixelRGB(8, 0), GrayRGB(255));
        EXPECT_EQ(bitmap.GetPixelRGB(8, 1), GrayRGB(0));
        EXPECT_TRUE(bitmap.Full);
        bitmap.Fill(less);
        EXPECT_FALSE(bitmap.Full);
    }
}

TEST(BitmapFill, LeavesTheFourthByteAlone) {
    TIEBitmap bitmap(2, 1, ie32RGB);
    bitmap.Row<TRGB32>(0)[1].A = 7;
    EXPECT_TRUE(bitmap.IsGrayscale());
    bitmap.Fill(MakeColor(1, 2, 3));
    EXPECT_EQ(bitmap.Row<TRGB32>(0)[1], (TRGB32{3, 2, 1, 7}));
    EXPECT_FALSE(bitmap.IsGrayscale());
}

TEST(BitmapResize, KeepsPictureAndPaletteAndAddsOpaqueArea) {
    const TIEBitmap picture = NoiseWithAlpha(5, 5, ie8p);
    TIEBitmap bitmap = picture;
    bitmap.SetWidth(8);
    bitmap.SetHeight(3);
    bitmap.SetRowAlignment(8);
    bitmap.SetWidth(7);
    EXPECT_EQ(bitmap.GetRowLen(), 7);
    EXPECT_EQ(bitmap.GetPixelRGB(4, 2), picture.GetPixelRGB(4, 2));
    EXPECT_EQ(bitmap.GetAlphaPixel(4, 2), picture.GetAlphaPixel(4, 2));
    EXPECT_EQ(bitmap.GetBytePixel(5, 2), 0);
    EXPECT_EQ(bitmap.GetAlphaPixel(5, 2), 255);
}

TEST(BitmapResize, SizeAndFormatMayComeInAnyOrder) {
    for (const TIELocation location : {ieTempFile, ieTBitmap}) {
        std::array steps{0, 1, 2};
        do {
            TIEBitmap bitmap;
            bitmap.SetLocation(location);
            for (const int step : steps) {
                if (step == 0) bitmap.SetWidth(3);
                if (step == 1) bitmap.SetHeight(2);
                if (step == 2) bitmap.SetPixelFormat(ie8g);
            }
            bitmap.Fill(9);
            EXPECT_TRUE(IEBitmapsEqual(bitmap, Filled(3, 2, ie8g, 9))) << testing::PrintToString(steps);
        } while (std::ranges::next_permutation(steps).found);
    }
}

TEST(BitmapResize, TheCanvasGrowsAndShrinksByItsAlignment) {
    const auto resized = [](int width, TIEHAlign align) {
        TIEBitmap bitmap = Numbered(4, 2);
        bitmap.GetAlphaChannel();
        bitmap.ResizeCanvas(width, 3, 90, 10, align, ievBottom);
        return bitmap;
    };
    EXPECT_THAT(Levels(resized(7, iehCenter), 1), ElementsAre(90, 1, 2, 3, 4, 90, 90));
    EXPECT_THAT(Levels(*resized(5, iehRight).GetAlphaChannel(), 2), ElementsAre(10, 255, 255, 255, 255));
    EXPECT_THAT(Levels(resized(1, iehCenter), 2), ElementsAre(6));
    EXPECT_THAT(Levels(resized(2, iehRight), 2), ElementsAre(7, 8));
    EXPECT_THAT(Levels(resized(2, iehLeft), 0), ElementsAre(90, 90));
}

TEST(BitmapCopy, RectanglesAreClippedToBothBitmaps) {
    const struct {
        int srcX, dstX, width;
        std::vector<int> expected;
    } cases[] = {
        {0, -2, 4, {3, 4, 0, 0}},      {-1, 0, 3, {0, 1, 2, 0}}, {2, 1, INT_MAX, {0, 3, 4, 0}}, {4, 0, 2, {0, 0, 0, 0}},
        {INT_MIN, 0, 9, {0, 0, 0, 0}}, {0, 4, 2, {0, 0, 0, 0}},  {0, 0, -1, {0, 0, 0, 0}},
    };
    for (const auto& [srcX, dstX, width, expected] : cases) {
        TIEBitmap dest(4, 1, ie8g);
        Numbered(4, 1).CopyRectTo(dest, srcX, 0, dstX, 0, width, 1);
        EXPECT_EQ(Levels(dest, 0), expected) << srcX << " to " << dstX;

        TIEBitmap source(4, 1, ie24RGB);
        source.GetAlphaChannel()->Assign(Numbered(4, 1));
        dest.GetAlphaChannel()->Fill(0);
        source.MergeAlphaRectTo(dest, srcX, 0, dstX, 0, width, 1);
        EXPECT_EQ(Levels(*dest.GetAlphaChannel(), 0), expected);
    }
}

TEST(BitmapCopy, OnlyOneBitCrossesFormats) {
    TIEBitmap dest = Filled(3, 1, ie24RGB, clGray);
    Numbered(3, 1).CopyRectTo(dest, 0, 0, 0, 0, 3, 1);
    TIEBitmap bits(12, 1, ie1g);
    bits.Set1BitPixel(10, 0, true);
    bits.CopyRectTo(dest, 9, 0, 1, 0, 3, 1);
    EXPECT_THAT(Levels(dest, 0), ElementsAre(128, 0, 255));
}

TEST(BitmapCopy, ASelectionKeepsItsColours) {
    const TIEBitmap picture = Noise(6, 6, ie8p);
    TIEMask mask;
    mask.AllocateBits(6, 6, 1);
    mask.SetPixel(2, 1, 1);
    mask.SetPixel(4, 3, 1);
    TIEBitmap copy;
    picture.CopySelectionTo(copy, mask);
    EXPECT_EQ(copy.GetPixelRGB(1, 1), picture.GetPixelRGB(3, 2));
    picture.CopySelectionToFilled(copy, mask, 7);
    EXPECT_EQ(copy.GetBytePixel(1, 1), 7);
    EXPECT_EQ(copy.GetPixelRGB(2, 2), picture.GetPixelRGB(4, 3));
}

TEST(PixelRuns, RunsOfBitsKeepTheirNeighboursAtEveryOffset) {
    for (int run = 0; run < 10 * 10 * 30; ++run) {
        const int destBit = run % 10;
        const int sourceBit = run / 10 % 10;
        const int count = run / 100;
        Bytes source{0xA7, 0x3C, 0xD1, 0x6E, 0x95};
        source.resize((sourceBit + count + 7) / 8);
        const Bytes before{0x5A, 0xF0, 0x0F, 0xC3, 0x81};
        Bytes copied = before;
        Bytes filled = before;
        IECopyBitsBlock(copied.data(), source.data(), destBit, sourceBit, count);
        FillBits(filled.data(), destBit, count, true);
        for (int bit = 0; bit < 40; ++bit) {
            const bool inside = bit >= destBit && bit < destBit + count;
            const bool old = IETestRowBit(before.data(), bit);
            ASSERT_EQ(IETestRowBit(copied.data(), bit),
                      inside ? IETestRowBit(source.data(), bit - destBit + sourceBit) : old);
            ASSERT_EQ(IETestRowBit(filled.data(), bit), inside || old);
        }
    }
}

TEST(PixelRuns, ChannelsSwapAndBitsExpand) {
    std::array<std::uint8_t, 6> bytes{1, 2, 3, 4, 5, 6};
    IESwapRGBRun(bytes.data(), 2);
    EXPECT_THAT(bytes, ElementsAre(3, 2, 1, 6, 5, 4));
    IESwapRGB48Run(bytes.data(), 1);
    EXPECT_THAT(bytes, ElementsAre(5, 4, 1, 6, 3, 2));
    EXPECT_EQ(IEColorToARGB(clRed, 128), 0x80FF0000U);

    TIEBitmap bits = Noise(12, 2, ie1g);
    TBitmap expanded;
    std::vector<int> progress;
    IE1BitTBitmapTo24(bits.GetTBitmap(), expanded, [&](int percent) { progress.push_back(percent); });
    TIEBitmap result;
    result.Assign(expanded);
    EXPECT_EQ(Levels(result, 1), Levels(bits, 1));
    EXPECT_THAT(progress, ElementsAre(40, 80));
}

}  // namespace
}  // namespace qm::samples
