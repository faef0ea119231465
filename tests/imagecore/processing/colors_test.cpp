#include <gmock/gmock.h>

#include <QColor>
#include <array>

#include "imagecore/bitmap/staging.h"
#include "imagecore/color/black_white.h"
#include "imagecore/color/color_operations.h"
#include "imagecore/color/hue_models.h"
#include "imagecore/library/settings.h"
#include "imagecore/processing/processing_fixtures.h"
#include "imagecore/quantize/quantizer.h"
#include "platform/scoped.h"

namespace qm::processing_test {
namespace {

using testing::Each;
using testing::ElementsAre;

std::vector<TRGB> Grays(std::initializer_list<int> levels) {
    std::vector<TRGB> colors;
    for (const int level : levels) colors.push_back(GrayRGB(level));
    return colors;
}

std::vector<TRGB> Thresholded(std::initializer_list<int> levels, int threshold) {
    TIEBitmap bitmap = RowOf(Grays(levels));
    IEThresholdTo1Bit(bitmap, threshold);
    EXPECT_EQ(bitmap.GetPixelFormat(), ie1g);
    return ColorsOf(bitmap);
}

int Distance(TRGB a, TRGB b) {
    return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B);
}

TEST(BlackAndWhite, Thresholds) {
    EXPECT_EQ(Thresholded({0, 99, 100}, 100), Grays({0, 0, 255}));
    EXPECT_EQ(Thresholded({0, 126, 127, 255}, kMeanGrayThreshold), Grays({0, 0, 255, 255}));
    EXPECT_EQ(Thresholded({0, 0}, kMeanGrayThreshold), Grays({0, 0}));
    EXPECT_EQ(Thresholded({0, 255, 255}, kMaximumEntropyThreshold), Grays({0, 255, 255}));
    // Entropy halves the set of greys, however far apart they lie.
    EXPECT_EQ(Thresholded({1, 2, 3, 4, 5, 250}, kMaximumEntropyThreshold), Grays({0, 0, 0, 255, 255, 255}));
}

TEST(BlackAndWhite, DitherWhitensTheShareThatTheGrayAsksFor) {
    for (const auto& [gray, whitePixels] : {std::pair(0, 0), {128, 32}, {250, 62}, {251, 64}}) {
        TIEBitmap bitmap = Flat(8, 8, ToColor(GrayRGB(gray)));
        IEOrderedDitherTo1Bit(bitmap);
        EXPECT_EQ(std::ranges::count(ColorsOf(bitmap), kWhite), whitePixels);
    }
}

TEST(BlackAndWhite, TwoColorsPutTheDarkerFirst) {
    TRGB dark;
    TRGB light;
    const auto bits = IETwoColorsTo1Bit(RowOf({kWhite, kRed, kWhite}), dark, light);
    ASSERT_TRUE(bits);
    EXPECT_THAT(ColorsOf(*bits), ElementsAre(kWhite, kBlack, kWhite));
    EXPECT_THAT((std::array{dark, light}), ElementsAre(kRed, kWhite));
    EXPECT_FALSE(IETwoColorsTo1Bit(RowOf({kRed, kRed}), dark, light));
    EXPECT_FALSE(IETwoColorsTo1Bit(RowOf({kRed, kWhite, kBlack}), dark, light));
}

TEST(ColorStatistics, AverageAndHistogram) {
    TIEBitmap bits = Flat(10, 3, 0, ie1g);
    bits.FillRect(0, 0, 4, 2, 1);
    EXPECT_EQ(IEAverageColor(bits), GrayRGB(127));
    EXPECT_EQ(IEGrayHistogram(bits)[1], 15);
    EXPECT_EQ(IEAverageColor(Flat(2, 2, 0x8000, ie16g)), GrayRGB(127));
    EXPECT_EQ(IEGrayHistogram(Flat(2, 2, 0x8000, ie16g))[128], 4);
    EXPECT_EQ(IEGrayHistogram(Flat(2, 2, clRed))[53], 4);
    EXPECT_EQ(IENearestPaletteIndex(Grays({0, 90, 110, 255}), GrayRGB(100)), 1);
}

TEST(ColorChannels, MatchHistogramHandsOutTheReferenceLevelsInOrder) {
    for (const TIEPixelFormat format : {ie24RGB, ieRGB48}) {
        TIEBitmap bitmap = RowOf(Grays({30, 10, 20}));
        bitmap.SetPixelFormat(format);
        IEMatchHistogram(RowOf({IEMakeRGB(100, 1, 7), IEMakeRGB(150, 2, 8), IEMakeRGB(200, 3, 9)}), bitmap);
        EXPECT_THAT(ColorsOf(bitmap), ElementsAre(IEMakeRGB(200, 3, 9), IEMakeRGB(100, 1, 7), IEMakeRGB(150, 2, 8)));
    }
}

TEST(ColorChannels, Reorder) {
    const std::pair<const char*, TRGB> cases[] = {{"bgr", IEMakeRGB(1, 2, 3)},
                                                  {"RGB", IEMakeRGB(3, 2, 1)},
                                                  {"00R", IEMakeRGB(1, 0, 0)},
                                                  {"G?", IEMakeRGB(1, 2, 2)}};
    for (const TIEPixelFormat format : {ie24RGB, ieRGB48}) {
        for (const auto& [pattern, expected] : cases) {
            TIEBitmap bitmap = Flat(2, 2, MakeColor(1, 2, 3), format);
            IEReorderChannels(bitmap, pattern);
            EXPECT_THAT(ColorsOf(bitmap), Each(expected)) << pattern;
        }
    }
}

TEST(HueModels, AgreeWithQtAndComeBack) {
    for (const TRGB color : ColorsOf(Noise(50, 20))) {
        const QColor reference(color.R, color.G, color.B);
        const HslColor hsl = IERGBToHSL(color);
        EXPECT_NEAR(hsl.H, std::max(reference.hslHueF(), 0.0f), 1e-3);
        EXPECT_NEAR(hsl.S, reference.hslSaturationF(), 1e-3);
        EXPECT_NEAR(hsl.L, reference.lightnessF(), 1e-3);
        EXPECT_EQ(IEHSLToRGB(hsl), color);
        EXPECT_LE(Distance(IEHSVToRGB(IERGBToHSV(color)), color), 14);
    }
    EXPECT_EQ(IERGBToHSV(kRed), (HsvColor{0, 99, 99}));
    EXPECT_EQ(IERGBToHSV(IEMakeRGB(255, 0, 255)), (HsvColor{300, 99, 99}));
    EXPECT_EQ(IEHSVToRGB({480, 150, 99}), IEMakeRGB(0, 255, 0));
}

TEST(Quantizer, FewColorsAreKeptExactlyInEveryColorFormat) {
    const std::vector<TRGB> colors{kRed, kWhite, kRed, IEMakeRGB(1, 2, 3)};
    for (const TIEPixelFormat format : {ie24RGB, ieRGB48, ie32RGB, ieCMYK, ieCIELab}) {
        TIEBitmap bitmap = RowOf(colors);
        bitmap.SetPixelFormat(format);
        const auto shown = ColorsOf(CopyAsRGB24(bitmap));
        std::vector palette(4, GrayRGB(9));
        const TIEQuantizer quantizer(bitmap, palette, 4);
        EXPECT_THAT(palette, ElementsAre(shown[0], shown[1], shown[3], GrayRGB(9)));
        EXPECT_EQ(quantizer.RGBToIndex(shown[3]), 2);
        EXPECT_EQ(quantizer.RGBToIndex(GrayRGB(9)), -1);
    }
}

TEST(Quantizer, AFullPaletteOfExactColorsFindsEveryEntry) {
    std::vector<TRGB> colors;
    for (int i = 0; i < 256; ++i) colors.push_back(IEMakeRGB(i * 7 % 256, i / 16 * 16, i % 3 * 64));
    std::array<TRGB, 256> palette;
    const TIEQuantizer quantizer(RowOf(colors), palette, 256);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(quantizer.RGBToIndex(colors[i]), i) << i;
    EXPECT_EQ(quantizer.RGBToIndex(IEMakeRGB(1, 1, 1)), -1);
}

TEST(Quantizer, GrayPicturesGetARampUnlessTheyHaveAPalette) {
    std::array<TRGB, 256> palette;
    EXPECT_EQ(TIEQuantizer(Noise(4, 4, ie8g), palette, 16).RGBToIndex(GrayRGB(100)), 6);
    EXPECT_EQ(palette[15], GrayRGB(240));

    TIEBitmap indexed(4, 4, ie8p);
    indexed.SetPaletteColors(Grays({200, 7, 7}));
    const TIEQuantizer quantizer(indexed, palette, 256);
    EXPECT_EQ(palette[0], GrayRGB(200));
    EXPECT_EQ(quantizer.RGBToIndex(GrayRGB(7)), 1);
}

TEST(Quantizer, MedianCutSeparatesClusters) {
    const TIEBitmap bitmap = RowOf({IEMakeRGB(16, 40, 9), IEMakeRGB(32, 40, 9), IEMakeRGB(247, 40, 9)});
    std::array<TRGB, 2> palette;
    const TIEQuantizer quantizer(bitmap, palette, 2);
    EXPECT_THAT(palette, ElementsAre(IEMakeRGB(24, 40, 8), IEMakeRGB(240, 40, 8)));
    EXPECT_EQ(quantizer.RGBToIndex(IEMakeRGB(247, 40, 9)), 1);
    EXPECT_EQ(quantizer.RGBToIndex(kWhite), 0);
}

TEST(Quantizer, NeuralLookupFindsTheNearestEntryEvenForATinyPicture) {
    const ScopedValue engine(IEQuantizerEngine, 0);
    for (const int count : {1, 7, 200}) {
        std::vector<TRGB> palette(count);
        const TIEQuantizer quantizer(Noise(15, 15), palette, count);
        for (const TRGB color : ColorsOf(Noise(40, 20))) {
            ASSERT_EQ(Distance(palette.at(quantizer.RGBToIndex(color)), color),
                      Distance(palette[IENearestPaletteIndex(palette, color)], color));
        }
    }
}

TEST(Quantizer, ConvertsRowsBetweenDepths) {
    const TIEBitmap bitmap = RowOf({kRed, kWhite, kBlack});
    std::array<TRGB, 16> palette;
    const TIEQuantizer quantizer(bitmap, palette, 16);
    const auto convert = [&](const Bytes& row, int fromBits, int toBits) {
        Bytes result(9);
        result.resize(IEConvertRowBitDepth(row.data(), result.data(), fromBits, toBits, 3, palette, &quantizer));
        return result;
    };
    EXPECT_THAT(convert({0xA0}, 1, 4), ElementsAre(0x10, 0x10));
    EXPECT_THAT(convert({0x12, 0x3F}, 4, 8), ElementsAre(1, 2, 3));
    EXPECT_THAT(convert({1, 0, 1}, 8, 1), ElementsAre(0xA0));
    EXPECT_THAT(convert({0x40}, 1, 24), ElementsAre(0, 0, 255, 255, 255, 255, 0, 0, 255));
    EXPECT_THAT(convert({255, 255, 255, 0, 0, 0, 255, 255, 255}, 24, 4), ElementsAre(0x12, 0x10));
    EXPECT_THAT(convert({1, 2, 3}, 8, 4), ElementsAre(0, 0));
}

}  // namespace
}  // namespace qm::processing_test
