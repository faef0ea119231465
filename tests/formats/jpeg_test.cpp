// What other formats ask of the JPEG code; tests/interop/test_jpeg.py judges the pictures.
#include <gmock/gmock.h>

#include "formats/jpeg/jpeg_codec.h"
#include "platform/io/memory_stream.h"
#include "support/sample_pictures.h"

namespace qm {
namespace {

class Jpeg : public testing::Test {
protected:
    // A stream at position 0, with the image behind `lead` other bytes.
    void Write(std::size_t lead = 0) {
        stream_.Clear();
        stream_.WriteBuffer(Bytes(lead, 'x'));
        JpegWriteImage(stream_, picture_, params_, progress_);
        end_ = stream_.GetPosition();
        stream_.WriteBuffer(AsBytes("what follows"));
        stream_.SetPosition(0);
    }
    int Read(const JpegReadOptions& options = {}) {
        return JpegReadImage(stream_, read_, params_, options, progress_).Stored;
    }

    TIEBitmap picture_ = SamplePicture();
    TIEBitmap read_;
    TMemoryStream stream_;
    std::int64_t end_ = 0;
    TIOParamsVals params_;
    TIEProgressState progress_;
};

TEST_F(Jpeg, FindsTheImageWithin150BytesAndStopsBehindIt) {
    Write(149);
    EXPECT_EQ(JpegFindSOI(stream_, true), 149);
    EXPECT_EQ(JpegFindSOI(stream_, false), -1);
    EXPECT_EQ(JpegStreamLength(stream_), end_);
    EXPECT_EQ(Read(), picture_.GetHeight());
    EXPECT_EQ(stream_.GetPosition(), end_);

    Write(150);
    EXPECT_EQ(Read(), 0);
    EXPECT_TRUE(progress_.Aborted());
}

TEST_F(Jpeg, MaxRowsLimitsTheReadAndMustBeMet) {
    Write();
    EXPECT_EQ(Read({.MaxRows = 5}), 5);
    EXPECT_FALSE(progress_.Aborted());
    Write();
    EXPECT_EQ(Read({.MaxRows = 99}), picture_.GetHeight());
    EXPECT_TRUE(progress_.Aborted());
}

TEST_F(Jpeg, RowsThatTheCodecCompletedDoNotCountAsData) {
    picture_ = SamplePicture(64, 64);
    Write();
    Bytes whole = stream_.Take();
    whole.resize(end_ * 3 / 4);
    TMemoryStream cut(std::move(whole));
    const JpegRows rows = JpegReadImage(cut, read_, params_, JpegReadOptions{}, progress_);
    EXPECT_EQ(rows.Stored, 64);
    EXPECT_GT(rows.FromData, 0);
    EXPECT_LT(rows.FromData, 64);
    EXPECT_GT(params_.JPEGWarningCount, 0);

    Write();
    EXPECT_EQ(JpegReadImage(stream_, read_, params_, JpegReadOptions{}, progress_).FromData, 64);
}

TEST_F(Jpeg, KeepYCbCrDeliversTheFilesOwnComponents) {
    picture_.Fill(clRed);
    for (const auto& [space, first] : {std::pair{TIEJpegColorSpace::RGB, 255}, {TIEJpegColorSpace::YCbCr, 76}}) {
        params_.JPEGColorSpace = space;
        Write();
        Read({.KeepYCbCr = true});
        EXPECT_NEAR(read_.GetScanLine(0)[0], first, 2);
    }
}

TEST_F(Jpeg, TakesItsTablesFromAnotherStream) {
    Write();
    const Bytes whole = stream_.Take();
    const auto frame = whole.begin() + AsChars(whole).find("\xFF\xC0");
    TMemoryStream tables;
    tables.WriteBuffer({whole.begin(), frame});
    tables.WriteBuffer(AsBytes("\xFF\xD9"));
    tables.SetPosition(0);
    stream_.WriteBuffer(AsBytes("\xFF\xD8"));
    stream_.WriteBuffer({frame, whole.end()});
    stream_.SetPosition(0);
    Read({.Tables = &tables});
    EXPECT_LT(LargestDifference(read_, picture_), 20);
}

TEST_F(Jpeg, KeepsASecondApp0AndWritesNoForeignApp14) {
    params_.JPEGMarkers.AddMarker(kJpegApp14, AsBytes("foreign"));
    params_.JPEGMarkers.AddMarker(kJpegApp0, AsBytes("second"));
    Write();
    Read({.ParamsOnly = true});
    ASSERT_EQ(params_.JPEGMarkers.GetCount(), 1);
    EXPECT_EQ(AsChars(params_.JPEGMarkers.GetMarkerData(0)), "second");
    EXPECT_TRUE(read_.IsEmpty());
}

TEST_F(Jpeg, CodecErrorsCarryTheCodecsText) {
    TMemoryStream text(ToBytes(AsBytes("no picture")));
    JpegDecompressor codec;
    codec.IEJpegSetStreamSource(text);
    EXPECT_THAT([&] { codec.IEJpegReadHeader(); },
                testing::ThrowsMessage<EIEJpegException>(testing::StrEq("Not a JPEG file: starts with ?")));

    picture_.Allocate(70000, 1, ie24RGB);
    EXPECT_THROW(Write(), EIEJpegException);
    EXPECT_TRUE(progress_.Aborted());
}

}  // namespace
}  // namespace qm
