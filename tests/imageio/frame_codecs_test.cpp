// The frame reader and writer, with each of their containers and the encoder's own options.
#include "formats/hdphoto/frame_codecs.h"

#include <gtest/gtest.h>

#include "formats/hdphoto/hd_photo_format.h"
#include "imageio/io_startup.h"
#include "platform/io/memory_stream.h"
#include "support/sample_pictures.h"

namespace qm {
namespace {

// Behind other data, from which a file's offsets must not count.
int DifferenceAfterRoundTrip(TIEWICWriter& writer, TIEFileFormatId id, const TIEBitmap& picture) {
    TMemoryStream stream(Bytes(7));
    stream.SetPosition(7);
    EXPECT_TRUE(writer.Open(stream, id));
    EXPECT_TRUE(writer.WriteFrame(picture, nullptr));
    stream.SetPosition(7);
    TIEWICReader reader;
    EXPECT_TRUE(reader.Open(stream, id));
    EXPECT_EQ(reader.GetFrameCount(), 1);
    TIEBitmap read;
    TIEProgressState progress;
    reader.ReadFrame(0, &read, nullptr, progress);
    EXPECT_EQ(QSize(reader.GetFrameWidth(), reader.GetFrameHeight()), picture.GetSize());
    return LargestDifference(read, picture);
}

TEST(FrameCodecs, ServeEveryContainerAndNoOther) {
    EnsureImageIOInstalled();  // GIF needs its coders
    TIEWICWriter writer;
    for (const TIEFileFormatId id : {kFormatTiff, kFormatGif, kFormatJpeg, kFormatBmp, kFormatPng, kFormatHdPhoto}) {
        EXPECT_LE(DifferenceAfterRoundTrip(writer, id, SamplePicture(17, 13)), id == kFormatJpeg ? 20 : 0) << id;
    }
    TMemoryStream stream;
    EXPECT_FALSE(writer.Open(stream, kFormatIco));
    EXPECT_FALSE(writer.WriteFrame(SamplePicture(), nullptr));
    EXPECT_FALSE(TIEWICReader().Open(stream, kFormatPcx));
    EXPECT_FALSE(TIEWICReader().Open(stream, kFormatHdPhoto));
}

TEST(FrameCodecs, HonourTheCodecOptions) {
    TIEWICWriter writer;
    writer.Options = {.UseCodecOptions = true, .Overlap = 2, .HorizontalTileSlices = 9, .VerticalTileSlices = 1};
    EXPECT_EQ(DifferenceAfterRoundTrip(writer, kFormatHdPhoto, SamplePicture(70, 40)), 0);
    writer.Options = {.UseCodecOptions = true, .Quality = 20, .Subsampling = 1, .FrequencyOrder = false};
    const int difference = DifferenceAfterRoundTrip(writer, kFormatHdPhoto, SamplePicture(70, 40));
    EXPECT_GT(difference, 0);
    EXPECT_LT(difference, 20);
}

TEST(HdPhoto, AParameterReadLeavesTheBitmapAlone) {
    TMemoryStream stream;
    TIOParamsVals params;
    std::vector<int> reports;
    TIEProgressState progress;
    progress.OnProgress = [&](int percent) { reports.push_back(percent); };
    HdPhotoWriteImage(stream, SamplePicture(5, 3), params, progress);
    stream.SetPosition(0);
    TIEBitmap bitmap = SamplePicture();
    HdPhotoReadImage(stream, bitmap, params, true, progress);
    EXPECT_EQ(QSize(params.Width, params.Height), QSize(5, 3));
    EXPECT_EQ(LargestDifference(bitmap, SamplePicture()), 0);
    EXPECT_EQ(reports, (std::vector{0, 100, 0, 100}));
}

}  // namespace
}  // namespace qm
