#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "imagecore/bitmap/platform_bitmaps.h"
#include "imagecore/bitmap/sample_bitmaps.h"
#include "imagecore/library/settings.h"
#include "imagecore/mask/mask.h"
#include "platform/scoped.h"

namespace qm::samples {
namespace {

using testing::ElementsAre;

TIEBitmap Converted(TIEBitmap bitmap, TIEPixelFormat format) {
    bitmap.SetPixelFormat(format);
    return bitmap;
}

bool HoldsColor(TIEPixelFormat format) {
    return format == ie8p || ChannelCountOf(format) > 1;
}

// How far a channel may move on its way into a format.
int LossOf(TIEPixelFormat format) {
    switch (format) {
        case ieCIELab: return 8;
        case ieCMYK:
        case ie16g:
        case ie32f: return 3;
        default: return 1;
    }
}

TEST(BitmapConversion, EveryPairOfFormatsKeepsThePictureAndItsAlpha) {
    const ScopedValue arithmeticInks(IECmykProfileConversion, false);
    const std::array colors{IEMakeRGB(0, 0, 0), IEMakeRGB(255, 255, 255), IEMakeRGB(150, 60, 50),
                            IEMakeRGB(140, 210, 230)};
    TIEBitmap original(11, 2, ie24RGB);
    for (int i = 0; i < 22; ++i) original.SetRGBPixel(i % 11, i / 11, colors[i % 4]);
    original.SetAlphaPixel(3, 1, 77);

    for (const TIEPixelFormat from : kFormats) {
        const TIEBitmap source = Converted(original, from);
        for (const TIEPixelFormat to : kFormats) {
            SCOPED_TRACE(testing::Message() << int{from} << " to " << int{to});
            const TIEBitmap result = Converted(source, to);
            ASSERT_EQ(result.GetPixelFormat(), to);
            EXPECT_EQ(result.GetAlphaPixel(3, 1), 77);
            for (int i = 0; i < 22; ++i) {
                TRGB expected = source.GetPixelRGB(i % 11, i / 11);
                if (!HoldsColor(to)) expected = GrayRGB(IERGBToGray(expected));
                if (to == ie1g) expected = GrayRGB(expected.G > 127 ? 255 : 0);
                const TRGB actual = result.GetPixelRGB(i % 11, i / 11);
                EXPECT_NEAR(actual.R, expected.R, LossOf(to));
                EXPECT_NEAR(actual.G, expected.G, LossOf(to));
                EXPECT_NEAR(actual.B, expected.B, LossOf(to));
            }
        }
    }
}

TEST(BitmapConversion, DeepFormatsKeepTheirPrecision) {
    const TIEBitmap white = Filled(1, 1, ie24RGB, clWhite);
    EXPECT_EQ(Converted(white, ie16g).GetWordPixel(0, 0), 65535);
    EXPECT_EQ(Converted(white, ie32f).GetFloatPixel(0, 0), 1.0F);
    EXPECT_EQ(Converted(white, ie32RGB).Row<TRGB32>(0)->A, 255);
    EXPECT_EQ(Converted(Filled(1, 1, ie24RGB, clRed), ie16g).GetWordPixel(0, 0), 13893);
    EXPECT_EQ(Converted(Filled(1, 1, ie8g, 128), ie16g).GetWordPixel(0, 0), 32896);
    EXPECT_EQ(Converted(Filled(1, 1, ie8g, 128), ie32f).GetFloatPixel(0, 0), 128 / 255.0F);
    EXPECT_EQ(Converted(Filled(1, 1, ie16g, 40001), ieRGB48).GetRGB48Pixel(0, 0), (TRGB48{40001, 40001, 40001}));
    EXPECT_EQ(Converted(Filled(1, 1, ie32f, 0.5), ie16g).GetWordPixel(0, 0), 32767);

    TIEBitmap deep(1, 1, ieRGB48);
    deep.SetRGB48Pixel(0, 0, {0x1234, 0x5678, 0x9ABC});
    EXPECT_EQ(Converted(deep, ie24RGB).GetRGBPixel(0, 0), IEMakeRGB(0x12, 0x56, 0x9A));
    EXPECT_EQ(Converted(deep, ie16g).GetWordPixel(0, 0), 19741);
}

TEST(BitmapConversion, FloatsOutsideTheUnitRangeDoNotWrap) {
    TIEBitmap floats(3, 1, ie32f);
    floats.SetFloatPixel(0, 0, 1.01F);
    floats.SetFloatPixel(1, 0, -0.01F);
    floats.SetFloatPixel(2, 0, NAN);
    for (const TIEPixelFormat format : {ie32f, ie8g, ie16g, ie24RGB, ieRGB48}) {
        EXPECT_THAT(Levels(Converted(floats, format), 0), ElementsAre(255, 0, 0));
    }
}

TEST(BitmapConversion, TheDestinationsSettingsSteer) {
    TIEBitmap words = Filled(2, 1, ie16g, 40000);
    words.SetWordPixel(1, 0, 9000);
    words.RangeLow = 10000;
    words.RangeHigh = 50000;
    EXPECT_THAT(Levels(Converted(words, ie24RGB), 0), ElementsAre(191, 0));

    TIEBitmap gray = Filled(4, 2, ie8g, 64);
    gray.BWConversion = iebwOrderedDither;
    EXPECT_THAT(Levels(Converted(gray, ie1g), 0), ElementsAre(255, 0, 255, 0));
    EXPECT_THAT(Levels(Converted(gray, ie1g), 1), ElementsAre(0, 0, 0, 0));

    TIEBitmap noise = Noise(20, 20, ie24RGB);
    noise.PaletteColors = 16;
    noise.SetPixelFormat(ie8p);
    for (int i = 0; i < 400; ++i) EXPECT_LT(noise.GetBytePixel(i % 20, i / 20), 16);
}

TEST(BitmapConversion, ADetourLeavesTheSourceIn24Bits) {
    TIEBitmap source = Filled(2, 2, ieCMYK, clWhite);
    source.SetAlphaPixel(1, 1, 5);
    TIEBitmap dest(2, 2, ie8g);
    dest.ConvertPixelsFrom(source);
    EXPECT_EQ(source.GetPixelFormat(), ie24RGB);
    EXPECT_GE(dest.GetBytePixel(0, 0), 250);
    EXPECT_EQ(dest.GetAlphaPixel(1, 1), 5);
}

TEST(BitmapConversion, APlatformBitmapIgnoresFormatsThatItCannotHold) {
    TIEBitmap bitmap = Filled(8, 8, ie24RGB, clWhite);
    const TBitmap* platform = &bitmap.GetTBitmap();
    bitmap.SetPixelFormat(ieRGB48);
    EXPECT_EQ(bitmap.GetPixelFormat(), ie24RGB);
    bitmap.BWConversion = iebwOrderedDither;
    bitmap.SetPixelFormat(ie1g);
    bitmap.UpdateFullFlag();
    EXPECT_TRUE(bitmap.Full);
    EXPECT_EQ(platform->GetPixelFormat(), pf1bit);
}

TEST(BitmapConversion, PlatformBitmapsOfEveryDepthAreCopiedIn) {
    const struct {
        TPixelFormat depth;
        Bytes row;
        TIEPixelFormat format;
        TRGB second;
    } cases[] = {
        {pf1bit, {0x40}, ie8p, IEMakeRGB(1, 2, 3)},
        {pf4bit, {0x01}, ie8p, IEMakeRGB(1, 2, 3)},
        {pf8bit, {0, 1}, ie8p, IEMakeRGB(1, 2, 3)},
        {pf15bit, {0, 0, 0x41, 0x7C}, ie24RGB, IEMakeRGB(248, 16, 8)},
        {pf16bit, {0, 0, 0x41, 0xF8}, ie24RGB, IEMakeRGB(248, 8, 8)},
        {pf24bit, {0, 0, 0, 3, 2, 1}, ie24RGB, IEMakeRGB(1, 2, 3)},
        {pf32bit, {0, 0, 0, 0, 3, 2, 1, 9}, ie32RGB, IEMakeRGB(1, 2, 3)},
    };
    for (const auto& [depth, row, format, second] : cases) {
        TBitmap platform(2, 1, depth);
        platform.SetPalette(std::array{TRGB{}, IEMakeRGB(1, 2, 3)});
        std::ranges::copy(row, platform.GetScanLine(0));
        TIEBitmap bitmap;
        bitmap.Assign(*IEDuplicateTBitmap(platform));
        EXPECT_EQ(bitmap.GetPixelFormat(), format);
        EXPECT_EQ(bitmap.GetPixelRGB(0, 0), TRGB{});
        EXPECT_EQ(bitmap.GetPixelRGB(1, 0), second) << int{depth};
    }
}

TEST(BitmapConversion, MasksAndBitmapsTurnIntoEachOther) {
    TIEMask mask;
    for (const TIEPixelFormat format : {ie1g, ie8g}) {
        const TIEBitmap picture = Noise(13, 4, format);
        picture.CopyToMask(mask);
        EXPECT_EQ(mask.GetPixel(12, 0) != 0, picture.GetPixelRGB(12, 0).G != 0);
        TIEBitmap back;
        back.CopyFromMask(mask);
        EXPECT_TRUE(IEBitmapsEqual(back, picture));
    }
    TIEBitmap color(2, 2, ie24RGB);
    color.CopyFromMask(nullptr);
    color.CopyToMask(mask);
    EXPECT_EQ(mask.GetPixel(1, 1), 63);
}

TEST(BitmapConversion, AllocatingAfterAConversionStartsAfresh) {
    TIEBitmap bitmap = NoiseWithAlpha(4, 3, ie8g);
    bitmap.SetPixelFormat(ie24RGB);
    ASSERT_TRUE(bitmap.Allocate(4, 3, ie24RGB));
    EXPECT_FALSE(bitmap.HasAlphaChannel());
    EXPECT_TRUE(bitmap.IsAllZero());
}

}  // namespace
}  // namespace qm::samples
