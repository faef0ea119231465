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

TEST(IOParams, AssignSaveOptionsCopiesTheWriteOptionsAndNothingElse) {
    TIOParamsVals source;
    const auto changeAll = [](TIOParamsVals& params) {
        params.BitsPerSample = 4;
        params.SamplesPerPixel = 1;
        params.TIFFCompression = TIETiffCompression::LZW;
        params.TIFFPhotometric = TIETiffPhotometric::CMYK;
        params.TIFFPlanarConfig = 2;
        params.TIFFLzwDecoder = [](ByteView, std::span<std::uint8_t>, int) { return false; };
        params.TIFFLzwEncoder = [](ByteView, TStream&) {};
        params.TIFFAutoRotate = true;
        params.TIFFJPEGQuality = 12;
        params.TIFFJPEGColorSpace = TIEJpegColorSpace::Gray;
        params.TIFFFillOrder = 2;
        params.TIFFZIPCompression = 2;
        params.SetTIFFOrientation(6);
        params.GIFInterlaced = true;
        params.GIFLzwDecoder = [](TStream&, QSize, bool, std::span<std::uint8_t>) {};
        params.GIFLzwEncoder = [](TStream&, QSize, bool, ByteView, int) {};
        params.JPEGColorSpace = TIEJpegColorSpace::CMYK;
        params.JPEGQuality = 33;
        params.JPEGDCTMethod = TIEJpegDctMethod::Float;
        params.JPEGSubsampling = TIEJpegSubsampling::None;
        params.JPEGOptimalHuffman = true;
        params.JPEGSmooth = 7;
        params.JPEGProgressive = true;
        params.J2KColorSpace = TIEJ2kColorSpace::YCbCr;
        params.J2KRate = 0.25;
        params.J2KProgression = TIEJ2kProgression::RLCP;
        params.PCXVersion = 3;
        params.PCXCompression = TIEPcxCompression::Uncompressed;
        params.BMPVersion = TIEBmpVersion::OS2v2;
        params.BMPCompression = TIEBmpCompression::RLE;
        params.BMPAlphaChannel = true;
        params.PNGInterlaced = true;
        params.PNGFilter = TIEPngFilter::Paeth;
        params.PNGCompression = 9;
        params.TGACompressed = false;
        params.TGAGrayLevel = true;
        params.PSCompression = TIEPsCompression::Jpeg;
        params.PDFCompression = TIEPdfCompression::LZW;
    };
    changeAll(source);
    source.TIFFImageIndex = 2;
    source.PNGBackground = {1, 2, 3};
    source.PSTitle = "title";
    source.JPEGScale = TIEJpegScale::Half;

    TIOParamsVals copy;
    copy.AssignSaveOptions(source);
    using P = TIOParamsVals;
    const auto copied = [&](auto... fields) { return ((copy.*fields == source.*fields) && ...); };
    EXPECT_TRUE(copied(&P::BitsPerSample, &P::SamplesPerPixel));
    EXPECT_TRUE(copied(&P::TIFFCompression, &P::TIFFPhotometric, &P::TIFFPlanarConfig, &P::TIFFLzwDecoder,
                       &P::TIFFLzwEncoder, &P::TIFFAutoRotate, &P::TIFFJPEGQuality, &P::TIFFJPEGColorSpace,
                       &P::TIFFFillOrder, &P::TIFFZIPCompression, &P::TIFFOrientation, &P::ExifOrientation));
    EXPECT_TRUE(copied(&P::GIFInterlaced, &P::GIFLzwDecoder, &P::GIFLzwEncoder));
    EXPECT_TRUE(copied(&P::JPEGColorSpace, &P::JPEGQuality, &P::JPEGDCTMethod, &P::JPEGSubsampling,
                       &P::JPEGOptimalHuffman, &P::JPEGSmooth, &P::JPEGProgressive));
    EXPECT_TRUE(copied(&P::J2KColorSpace, &P::J2KRate, &P::J2KProgression, &P::PCXVersion, &P::PCXCompression));
    EXPECT_TRUE(copied(&P::BMPVersion, &P::BMPCompression, &P::BMPAlphaChannel, &P::PNGInterlaced, &P::PNGFilter,
                       &P::PNGCompression, &P::TGACompressed, &P::TGAGrayLevel, &P::PSCompression, &P::PDFCompression));
    EXPECT_EQ(copy.TIFFImageIndex, 0);
    EXPECT_EQ(copy.PNGBackground, TRGB(0, 0, 0));
    EXPECT_EQ(copy.PSTitle, "No Title");
    EXPECT_EQ(copy.JPEGScale, TIEJpegScale::Full);
}

}  // namespace
}  // namespace qm
