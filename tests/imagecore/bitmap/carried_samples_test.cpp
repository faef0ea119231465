#include "imagecore/bitmap/carried_samples.h"

#include <gtest/gtest.h>

#include "imagecore/bitmap/sample_bitmaps.h"

namespace qm::samples {
namespace {

TEST(PictureFingerprint, FollowsEveryPixelButNeitherPaddingNorAlpha) {
    for (const TIEPixelFormat format : {ie1g, ie8p, ie8g, ie16g, ie24RGB, ieCMYK, ieRGB48}) {
        SCOPED_TRACE(format);
        TIEBitmap picture = Noise(13, 5, format);
        const std::uint64_t loaded = PictureFingerprint(picture);

        picture.GetScanLine(4)[picture.GetRowLen() - 1] ^= 0xFF;  // padding, or the last byte of a row without any
        picture.GetAlphaChannel()->Fill(7);
        EXPECT_EQ(PictureFingerprint(picture) == loaded, picture.GetRowLen() * 8 > 13 * picture.GetBitCount());

        picture = Noise(13, 5, format);
        picture.GetScanLine(2)[0] ^= 0x80;
        EXPECT_NE(PictureFingerprint(picture), loaded);
        EXPECT_NE(PictureFingerprint(Noise(5, 13, format)), PictureFingerprint(Noise(13, 5, format)));
    }
}

TEST(CarriedSamples, DescribeOnlyThePictureOfTheirModel) {
    const TIEBitmap picture = Noise(3, 2, ie24RGB);
    const CarriedSamples kept{.Model = CarriedModel::Inks,
                              .Width = 3,
                              .Height = 2,
                              .Channels = 4,
                              .Samples = Bytes(24),
                              .Fingerprint = PictureFingerprint(picture)};
    EXPECT_TRUE(kept.Describe(picture, CarriedModel::Inks));
    EXPECT_FALSE(kept.Describe(picture, CarriedModel::CieLab));
    EXPECT_FALSE(kept.Describe(Noise(3, 2, ie24RGB, 2), CarriedModel::Inks));
    EXPECT_EQ(kept.Row(1).size(), 12u);
}

}  // namespace
}  // namespace qm::samples
