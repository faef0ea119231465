#include <gtest/gtest.h>

#include <array>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/color/cmyk.h"
#include "imagecore/color/color_spaces.h"
#include "imagecore/color/color_tables.h"
#include "imagecore/color/pixel_run.h"
#include "imagecore/library/settings.h"
#include "platform/io/byte_writer.h"
#include "platform/io/file_stream.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr TRGB kLeaf = IEMakeRGB(100, 180, 60);

TIEICC Installed(const QString& name) {
    TIEICC profile;
    profile.LoadFromBuffer(ReadFile("/usr/share/color/icc/ghostscript/" + name));
    return profile;
}

TIEICC Standard() {
    TIEICC profile;
    profile.LoadSRGBProfile();
    return profile;
}

TEST(ColorSpaces, Formulas) {
    const ScopedValue arithmetic(IECmykProfileConversion, false);
    EXPECT_EQ(IERGBToCIELab(GrayRGB(255)), (TCIELab{255, 0, 0}));
    EXPECT_EQ(IEYCbCrToRGB(128, 128, 128), GrayRGB(128));
    EXPECT_EQ(IEYCbCrToRGB(255, 128, 255), IEMakeRGB(255, 164, 255));
    EXPECT_EQ(CmykToRgb(TCMYK{255, 128, 0, 128}), IEMakeRGB(128, 64, 0));
    EXPECT_EQ(RgbToCmyk(IEMakeRGB(128, 64, 0)), (TCMYK{255, 127, 0, 128}));
    EXPECT_EQ(RgbToCmyk(GrayRGB(0)), (TCMYK{0, 0, 0, 1}));
}

TEST(PixelRun, ArithmeticForEveryPair) {
    const ScopedValue arithmetic(IECmykProfileConversion, false);
    const struct {
        TIEColorRunFormat From;
        Bytes Source;
        TIEColorRunFormat To;
        Bytes Expected;
    } cases[] = {
        {iecmsRGB, {1, 2, 3, 4, 5, 6}, iecmsBGR, {3, 2, 1, 6, 5, 4}},
        {iecmsBGR, {1, 2, 3, 4, 5, 6}, iecmsBGR, {1, 2, 3, 4, 5, 6}},
        {iecmsCMYK, {1, 2, 3, 255, 9, 9, 9, 0}, iecmsBGR, {3, 2, 1, 0, 0, 0}},
        {iecmsCMYK6, {255, 0, 0, 0, 7, 7, 0, 0, 255, 0, 7, 7}, iecmsBGR, {255, 255, 0, 0, 255, 255}},
        {iecmsCIELab, {255, 0, 0, 0, 0, 0}, iecmsBGR, {255, 255, 255, 0, 0, 0}},
        {iecmsGray8, {7, 9}, iecmsBGR, {7, 7, 7, 9, 9, 9}},
        {iecmsRGB48, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6}, iecmsBGR, {3, 2, 1, 6, 5, 4}},
        {iecmsRGB48_SE, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}, iecmsBGR, {3, 2, 1, 6, 5, 4}},
        {iecmsYCbCr, {9, 128, 128, 255, 128, 255}, iecmsBGR, {9, 9, 9, 255, 164, 255}},
        {iecmsBGR, {0, 0, 255, 0, 255, 0}, iecmsGray8, {53, 181}},
        {iecmsBGR, {0, 0, 255, 0, 0, 0}, iecmsCMYK, {255, 0, 0, 255, 0, 0, 0, 1}},
        {iecmsRGB, {1, 2, 3, 4, 5, 6}, iecmsGray8, {0xEE, 0xEE}},
    };
    for (const auto& [from, source, to, expected] : cases) {
        Bytes target(expected.size(), 0xEE);
        ConvertPixelRun(source.data(), from, target.data(), to, 2);
        EXPECT_EQ(target, expected) << int{from} << " to " << int{to};
    }
}

TEST(PixelRun, UsesAProfileUntilItIsApplied) {
    ICCProfileSet profiles;
    const auto converted = [&] {
        TRGB color;
        ConvertPixelRun(&kLeaf, iecmsBGR, &color, iecmsBGR, 1, &profiles);
        return color;
    };
    profiles.GetDefaultICCProfile() = Installed("a98.icc");
    EXPECT_EQ(converted(), kLeaf);

    const ScopedValue managed(IEColorManagement, true);
    const TRGB byDefault = converted();
    EXPECT_NE(byDefault, kLeaf);
    profiles.GetInputICCProfile() = Installed("rommrgb.icc");
    EXPECT_NE(converted(), byDefault);
    profiles.GetInputICCProfile().FreeTransform();
    EXPECT_EQ(converted(), kLeaf);
}

TEST(IccProfile, RenewsItsTransformForAnotherDestination) {
    TIEICC source = Standard();
    TIEICC destination;
    destination.Assign(Standard());
    TRGB same;
    TRGB other;
    ASSERT_TRUE(source.TransformRow(destination, {}, &kLeaf, &same, 1));
    destination = Installed("a98.icc");
    ASSERT_TRUE(source.TransformRow(destination, {}, &kLeaf, &other, 1));
    EXPECT_EQ(same, kLeaf);
    EXPECT_NE(other, kLeaf);
    EXPECT_FALSE(source.TransformRow(TIEICC(), {}, &kLeaf, &other, 1));
}

TEST(IccProfile, ConvertsABitmapOrLeavesItAlone) {
    TIEBitmap bitmap(3, 2, ie24RGB);
    bitmap.Fill(ToColor(kLeaf));
    bitmap.SetAlphaPixel(1, 1, 40);
    TIEICC press = Installed("default_cmyk.icc");
    EXPECT_FALSE(press.ConvertBitmap(bitmap, ie24RGB, Standard()));
    EXPECT_FALSE(press.IsApplied);
    EXPECT_EQ(bitmap.GetRGBPixel(2, 1), kLeaf);

    TIEICC source = Standard();
    EXPECT_FALSE(source.ConvertBitmap(bitmap, ie8p, press));
    ASSERT_TRUE(source.ConvertBitmap(bitmap, ieCMYK, press));
    EXPECT_TRUE(source.IsApplied);
    EXPECT_EQ(bitmap.GetCMYKPixel(2, 1), RgbToCmyk(kLeaf));
    EXPECT_EQ(bitmap.GetAlphaPixel(1, 1), 40);

    ASSERT_TRUE(press.ConvertBitmap(bitmap, ieCIELab, Installed("lab.icc")));
    EXPECT_NEAR(bitmap.GetPixelRGB(0, 0).G, kLeaf.G, 12);
}

TEST(IccProfile, ReadsItsTextsFromDamagedData) {
    ByteWriter out(ByteOrder::Big);
    const auto addTag = [&](std::string_view signature, std::uint32_t offset) {
        out.Text(signature);
        out.U32(offset);
        out.U32(20);
    };
    out.Zeros(128);
    out.U32(2);
    addTag("cprt", 156);
    addTag("desc", 169);
    out.Field(AsBytes("text....Ours"), 13);
    out.Field(AsBytes("desc........Name"), 17);

    TIEICC profile;
    for (std::size_t size = 0; size <= out.Size(); ++size) {
        profile.LoadFromBuffer(ByteView(out.Data()).first(size));
        EXPECT_FALSE(profile.IsValid());
        EXPECT_EQ(profile.CprtText, size >= 169 ? "Ours" : "");
        EXPECT_EQ(profile.DescText, size == out.Size() ? "Name" : "");
    }
    TMemoryStream saved;
    profile.SaveToStream(saved, false);
    saved.SetPosition(0);
    EXPECT_EQ(saved.ReadBytes(saved.ReadValue<std::int32_t>()), out.Data());
}

TEST(ColorTables, GrayRampAndCopy) {
    TBitmap platform(2, 2, pf8bit);
    platform.SetPalette(std::array{GrayRGB(0), kLeaf});
    EXPECT_FALSE(IEIsGrayColorTable(platform));
    TIEBitmap indexed(2, 2, ie8p);
    IECopyColorTable(platform, indexed);
    EXPECT_EQ(indexed.GetPaletteColor(1), kLeaf);
    IESetGrayColorTable(platform);
    EXPECT_TRUE(IEIsGrayColorTable(platform));
}

}  // namespace
}  // namespace qm
