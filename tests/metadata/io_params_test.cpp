#include "metadata/io_params.h"

#include <gmock/gmock.h>

#include "imagecore/bitmap/bitmap.h"

namespace qm {
namespace {

using namespace std::string_view_literals;

TEST(IOParams, ResetRestoresOptionsButKeepsSizeAndResolutionWithoutAnOwner) {
    TIOParamsVals params;
    EXPECT_EQ(params.GetDpiX(), 0);
    params.SetDpiXFloat(299.7);
    EXPECT_EQ(params.ExifXResolution, 299.7);
    params.Width = 5;
    params.JPEGQuality = 10;
    params.MediaFileFrameCount = 3;
    params.SetExifOrientation(6);
    EXPECT_EQ(params.TIFFOrientation, 6);

    params.ResetDefaults();
    EXPECT_EQ(params.GetDpiX(), 299);
    EXPECT_EQ(params.Width, 5);
    EXPECT_EQ(params.JPEGQuality, 80);
    EXPECT_EQ(params.MediaFileFrameCount, 3);
    EXPECT_EQ(params.TIFFOrientation, 1);
    EXPECT_EQ(params.ExifOrientation, 0);
}

TEST(IOParams, ClearingForgetsMetadataAndKeepsOptions) {
    TIOParamsVals params;
    for (const auto payload : {"XMP"sv, "Exif\0a"sv, "Exif\0b"sv})
        params.JPEGMarkers.AddMarker(kJpegApp1, AsBytes(payload));
    params.GPSAltitude = 12;
    params.ClearExif();
    ASSERT_EQ(params.JPEGMarkers.GetCount(), 2);
    EXPECT_EQ(AsChars(params.JPEGMarkers.GetMarkerData(1)), "Exif\0b"sv);
    EXPECT_EQ(params.GPSAltitude, 0);

    params.PNGCompression = 9;
    params.XMPPacket = "packet";
    params.DICOMTags.AddTag(1, 2, "OB", {3});
    params.GetInputICCProfile().LoadSRGBProfile();
    params.GetDefaultICCProfile().LoadSRGBProfile();
    params.ClearAll();
    EXPECT_EQ(params.PNGCompression, 9);
    EXPECT_EQ(params.JPEGMarkers.GetCount() + params.DICOMTags.GetCount() + params.XMPPacket.size(), 0);
    EXPECT_FALSE(params.GetInputICCProfile().IsValid());
    EXPECT_TRUE(params.GetDefaultICCProfile().IsValid());
}

TEST(IOParams, AssignCopiesDeeplyAndLeavesNothingOfTheOldPicture) {
    TIOParamsVals source;
    source.SetDpiYFloat(72.5);
    source.TIFFImageIndex = 2;
    source.ExifThumbnail = std::make_unique<TIEBitmap>(3, 2, ie24RGB);
    source.DICOMTags.AddTag(1, 2, "ABC", {3});
    TIOParamsVals copy;
    copy.Assign(source);
    source.ResetDefaults();
    EXPECT_EQ(copy.GetDpiY(), 72);
    EXPECT_EQ(copy.ExifYResolution, 72.5);
    EXPECT_EQ(copy.TIFFImageIndex, 0);
    EXPECT_EQ(copy.ExifThumbnail->GetWidth(), 3);
    EXPECT_THAT(copy.DICOMTags.GetTag(0).VR, testing::ElementsAre(0, 0));

    copy.Assign(source);
    EXPECT_EQ(copy.ExifThumbnail, nullptr);

    source.JPEGQuality = 33;
    source.XMPPacket = "packet";
    copy.AssignSaveOptions(source);
    EXPECT_EQ(copy.JPEGQuality, 33);
    EXPECT_EQ(copy.XMPPacket, "");
}

// That the options it copies write the same file is held with the writers; what a read found stays behind.
TEST(IOParams, AssignSaveOptionsLeavesWhatAReadFound) {
    TIOParamsVals source;
    source.TIFFImageIndex = 2;
    source.PNGBackground = {1, 2, 3};
    source.PSTitle = "title";
    source.JPEGScale = TIEJpegScale::Half;

    TIOParamsVals copy;
    copy.AssignSaveOptions(source);
    EXPECT_EQ(copy.TIFFImageIndex, 0);
    EXPECT_EQ(copy.PNGBackground, TRGB(0, 0, 0));
    EXPECT_EQ(copy.PSTitle, "No Title");
    EXPECT_EQ(copy.JPEGScale, TIEJpegScale::Full);
}

}  // namespace
}  // namespace qm
