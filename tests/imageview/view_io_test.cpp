// The I/O component at work on a real view.
#include <gmock/gmock.h>

#include <QTest>
#include <QThread>

#include "imageio/encoded_pictures.h"
#include "imageview/vector/lumivex_vect.h"

namespace qm {
namespace {

class ViewIO : public testing::Test {
protected:
    void LoadInBackground(const Bytes& file) {
        bool finished = false;
        view_.SetOnFinishWork([&] {
            EXPECT_EQ(QThread::currentThread(), view_.thread());
            finished = true;
        });
        view_.GetIO().AsyncMode = true;
        view_.GetIO().LoadFromBuffer(file);
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 60'000));
        EXPECT_FALSE(view_.GetIO().Aborting);
        view_.GetIO().WaitIoThreads();
    }

    QWidget window_;
    TLumivexVect view_{&window_};
};

TEST_F(ViewIO, APictureArrivesWithItsResolution) {
    LoadInBackground(Encoded(kFormatPng, SamplePicture(), {150, 72}));
    EXPECT_EQ(LargestDifference(*view_.GetIEBitmap(), SamplePicture()), 0);
    EXPECT_EQ(QSize(view_.GetDpiX(), view_.GetDpiY()), QSize(150, 72));

    TIOParamsVals& params = view_.GetIO().Params;
    params.SetDpiXFloat(99.5);
    params.SetDpiYFloat(33.5);
    EXPECT_EQ(QSize(view_.GetDpiX(), view_.GetDpiY()), QSize(99, 33));
    EXPECT_EQ(params.ExifXResolution, 99.5);
}

TEST_F(ViewIO, AProjectArrivesAsLayersAndObjects) {
    TLumivexVect source;
    source.GetIEBitmap()->Assign(SamplePicture());
    source.AddLayer();
    source.SetObjKind(source.AddNewObject(), iokBox);
    TMemoryStream project;
    source.SaveProjectToStream(project, kFormatPng);

    LoadInBackground(project.Data());
    EXPECT_EQ(view_.GetLayerCount(), 2);
    EXPECT_EQ(view_.GetObjKind(0), iokBox);
    EXPECT_EQ(view_.GetIO().GetIEBitmap(), view_.GetIEBitmap());
}

}  // namespace
}  // namespace qm
