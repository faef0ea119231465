// TIFF data in the middle of a caller's stream.
#include <gmock/gmock.h>

#include "imageio/encoded_pictures.h"

namespace qm {
namespace {

TEST(TiffStreams, WithoutAHeaderTheBytesAreThoseOfAFile) {
    TIEBitmap picture = SamplePicture();
    TLumivexIO io(picture);
    io.Params.SetDpi(300);
    TMemoryStream stream(Bytes(7));
    stream.SetPosition(7);
    io.SaveToStreamTIFF(stream);
    EXPECT_EQ(ToBytes(ByteView(stream.Data()).subspan(7)), Encoded(kFormatTiff));

    TLumivexIO reader;
    stream.SetPosition(7);
    reader.LoadFromStream(stream);
    EXPECT_EQ(LargestDifference(*reader.GetIEBitmap(), picture), 0);

    reader.StreamHeaders = true;
    stream.SetPosition(7);
    reader.LoadFromStreamTIFF(stream);
    EXPECT_TRUE(reader.Aborting);
}

TEST(TiffStreams, BehindHeadersPicturesFollowEachOther) {
    TLumivexIO io;
    io.StreamHeaders = true;
    TMemoryStream stream;
    for (const int width : {5, 8}) {
        io.GetIEBitmap()->Assign(SamplePicture(width, 3));
        io.SaveToStreamTIFF(stream);
    }
    stream.SetPosition(0);
    for (const int width : {5, 8}) {
        EXPECT_EQ(io.LoadFromStreamTIFF(stream), 1);
        EXPECT_EQ(LargestDifference(*io.GetIEBitmap(), SamplePicture(width, 3)), 0);
    }
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
}

}  // namespace
}  // namespace qm
