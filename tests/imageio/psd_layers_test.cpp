// A view's layers on their way to a PSD file and back.
#include "imagecore/bitmap/bitmap_equality.h"
#include "imageio/encoded_pictures.h"
#include "imageio/recording_view.h"
#include "support/layered_pictures.h"

namespace qm {
namespace {

class PsdLayers : public testing::Test {
protected:
    PsdLayers() {
        source_.GetDocument() = ChartDocument({40, 30});
        target_.GetDocument() = ChartDocument({9, 9});
        AddChartLayer(target_.GetDocument(), {1, 1, 4, 4}).GetBitmap().SetAlphaPixel(0, 0, 7);
        io_.SetAttachedLumivex(&target_);
        io_.Params.PSDLoadLayers = true;
    }

    Bytes Saved() {
        TLumivexIO io;
        io.SetAttachedLumivex(&source_);
        TMemoryStream stream;
        io.SaveToStreamPSD(stream);
        EXPECT_FALSE(io.Aborting);
        return stream.Take();
    }

    RecordingView source_;
    RecordingView target_;
    LayerStack& saved_ = source_.GetDocument().Layers;
    LayerStack& loaded_ = target_.GetDocument().Layers;
    TLumivexIO io_;
};

TEST_F(PsdLayers, ReplaceOrJoinThoseOfTheViewWhichASaveLeavesAlone) {
    TIELayer& stretched = AddChartLayer(source_.GetDocument(), {5, 6, 10, 8});
    stretched.GetBitmap().SetPixelFormat(ie8g);
    stretched.Width = 20;
    stretched.Name = QString(200, u'ж');
    const Bytes file = Saved();
    EXPECT_EQ(stretched.GetBitmap().GetWidth(), 10);
    EXPECT_EQ(stretched.GetBitmap().GetPixelFormat(), ie8g);

    io_.Params.PSDReplaceLayers = false;
    io_.LoadFromBuffer(file, kFormatUnknown);
    ASSERT_EQ(loaded_.GetCount(), 4);
    EXPECT_EQ(loaded_[1].GetBitmap().GetAlphaPixel(0, 0), 7);

    io_.Params.PSDReplaceLayers = true;
    io_.LoadFromBuffer(file, kFormatUnknown);
    ASSERT_EQ(loaded_.GetCount(), 2);
    EXPECT_TRUE(IEBitmapsEqual(loaded_[0].GetBitmap(), saved_[0].GetBitmap()));
    EXPECT_EQ(QRect(loaded_[1].GetPos(), loaded_[1].GetBitmap().GetSize()), QRect(5, 6, 20, 8));
    EXPECT_EQ(loaded_[1].Name, stretched.Name);  // in full beside the 127 that the record holds

    io_.LoadFromBuffer(Encoded(kFormatPsd), kFormatUnknown);
    ASSERT_EQ(loaded_.GetCount(), 1);
    EXPECT_EQ(LargestDifference(loaded_[0].GetBitmap(), SamplePicture()), 0);
}

TEST_F(PsdLayers, ReachTheViewOnItsOwnThread) {
    TMemoryStream stream(Saved());
    io_.AsyncMode = true;
    io_.LoadFromStream(stream);
    io_.WaitIoThreads();
    EXPECT_EQ(loaded_.GetCount(), 2);
    target_.RunPostedWork();
    ASSERT_EQ(loaded_.GetCount(), 1);
    EXPECT_TRUE(IEBitmapsEqual(loaded_[0].GetBitmap(), saved_[0].GetBitmap()));
}

TEST_F(PsdLayers, AnOffsetLowestLayerGetsATransparentPageBelowIt) {
    saved_[0].SetPos({2, 3});
    io_.LoadFromBuffer(Saved(), kFormatPsd);
    ASSERT_EQ(loaded_.GetCount(), 2);
    EXPECT_TRUE(loaded_[0].Locked);
    EXPECT_EQ(loaded_[0].GetBitmap().GetAlphaPixel(20, 20), 0);
    EXPECT_EQ(loaded_[1].GetPos(), QPoint(2, 3));
}

TEST_F(PsdLayers, ShareThePaletteOfTheMergedPicture) {
    saved_[0].GetBitmap().Fill(clRed);
    saved_[0].GetBitmap().SetPixelFormat(ie8p);
    AddChartLayer(source_.GetDocument(), {5, 6, 10, 8});
    io_.LoadFromBuffer(Saved(), kFormatPsd);
    ASSERT_EQ(loaded_.GetCount(), 2);
    for (const int index : {0, 1})
        EXPECT_EQ(LargestDifference(loaded_[index].GetBitmap(), saved_[index].GetBitmap()), 0);
}

TEST_F(PsdLayers, ADamagedFileLeavesTheViewAsItWas) {
    AddChartLayer(source_.GetDocument(), {5, 6, 10, 8});
    const Bytes file = Saved();
    io_.LoadFromBuffer(ByteView(file).first(file.size() / 3), kFormatPsd);
    EXPECT_TRUE(io_.Aborting);
    ASSERT_EQ(loaded_.GetCount(), 2);
    EXPECT_EQ(loaded_[0].GetSize(), QSize(9, 9));
    EXPECT_EQ(loaded_[1].GetBitmap().GetAlphaPixel(0, 0), 7);
}

TEST_F(PsdLayers, WithoutAViewTheMergedPictureIsLoaded) {
    AddChartLayer(source_.GetDocument(), {5, 6, 10, 8});
    TLumivexIO io;
    io.Params.PSDLoadLayers = true;
    io.LoadFromBuffer(Saved(), kFormatPsd);
    ASSERT_EQ(io.GetIEBitmap()->GetSize(), QSize(40, 30));
    EXPECT_EQ(io.GetIEBitmap()->GetPixelRGB(6, 8), ChartColor(1, 2, 1));
}

TEST(Psd, KeepsAThumbnailThatCanStandInForThePicture) {
    TIEBitmap picture = SamplePicture();
    TLumivexIO io(picture);
    io.Params.ExifThumbnail = std::make_unique<TIEBitmap>(SamplePicture(16, 8));
    TMemoryStream stream;
    io.SaveToStreamPSD(stream);
    io.Params.SetGetExifThumbnail(true);
    io.LoadFromBuffer(stream.Data(), kFormatPsd);
    EXPECT_LT(LargestDifference(picture, SamplePicture(16, 8)), 30);
}

}  // namespace
}  // namespace qm
