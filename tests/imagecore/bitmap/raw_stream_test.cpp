#include <gtest/gtest.h>

#include "imagecore/bitmap/sample_bitmaps.h"
#include "platform/io/memory_stream.h"

namespace qm::samples {
namespace {

Bytes RawOf(const TIEBitmap& bitmap) {
    Bytes raw(bitmap.RawSize());
    bitmap.SaveRawToStream(raw);
    return raw;
}

TEST(BitmapRawStream, FormsFollowEachOtherInAStream) {
    const TIEBitmap pictures[] = {NoiseWithAlpha(3, 2, ie8p), Noise(1, 1, ie24RGB), TIEBitmap()};
    TMemoryStream stream;
    for (const TIEBitmap& picture : pictures) picture.SaveRawToStream(stream);
    EXPECT_EQ(stream.GetSize(), 861 + 80 + 76);

    stream.SetPosition(0);
    TIEBitmap loaded;
    for (const TIEBitmap& picture : pictures) {
        ASSERT_TRUE(loaded.LoadRawFromStream(stream));
        EXPECT_EQ(RawOf(loaded), RawOf(picture));
    }
}

TEST(BitmapRawStream, AnotherRowAlignmentLoadsIntoEveryLocation) {
    TIEBitmap packed = NoiseWithAlpha(5, 40, ie24RGB);
    packed.SetRowAlignment(8);
    for (const TIELocation location : {ieMemory, ieTempFile, ieTBitmap}) {
        TIEBitmap loaded;
        loaded.SetLocation(location);
        ASSERT_TRUE(loaded.LoadRawFromStream(RawOf(packed)));
        EXPECT_TRUE(IEBitmapsEqual(loaded, packed));
        EXPECT_EQ(loaded.GetRowLen(), location == ieMemory ? 15 : 16);
    }
}

TEST(BitmapRawStream, AnAlphaChannelOfAnotherRowAlignmentComesBack) {
    TIEBitmap picture = NoiseWithAlpha(5, 4, ie24RGB);
    for (const int alignment : {8, 128}) {
        picture.GetAlphaChannel()->SetRowAlignment(alignment);
        TIEBitmap loaded;
        ASSERT_TRUE(loaded.LoadRawFromStream(RawOf(picture)));
        EXPECT_TRUE(IEBitmapsEqual(loaded, picture)) << alignment;
    }
}

TEST(BitmapRawStream, DamagedFormsLeaveTheBitmapAsItWas) {
    const Bytes raw = RawOf(NoiseWithAlpha(3, 20, ie24RGB));
    const auto patched = [&](int offset, int value) {
        Bytes copy = raw;
        Store<std::int32_t>(&copy[offset], value);
        return copy;
    };
    TIEBitmap bitmap = Numbered(2, 2);

    // The magic, the version, the palette's length, the width, the format and the row alignment.
    for (const auto& [offset, value] :
         {std::pair{8, 0}, {12, -1}, {16, -1}, {16, 1 << 30}, {20, -3}, {28, 11}, {71, 0}}) {
        EXPECT_FALSE(bitmap.LoadRawFromStream(patched(offset, value))) << offset;
    }
    EXPECT_THROW(bitmap.LoadRawFromStream(patched(20, 0x7FFFFFFF)), EStreamError);
    EXPECT_THROW(bitmap.LoadRawFromStream(patched(24, 0x7FFFFFFF)), EStreamError);
    for (std::size_t length = 0; length < raw.size(); ++length) {
        EXPECT_THROW(bitmap.LoadRawFromStream(ByteView(raw).first(length)), EStreamError) << length;
    }
    EXPECT_TRUE(IEBitmapsEqual(bitmap, Numbered(2, 2)));
}

}  // namespace
}  // namespace qm::samples
