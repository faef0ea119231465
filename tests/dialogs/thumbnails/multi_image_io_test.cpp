#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialogs_startup.h"
#include "dialogs/thumbnails/thumbnail_fixture.h"

namespace qm {
namespace {

using testing::ElementsAre;

class MultiImageIO : public ThumbnailTest {
protected:
    std::vector<int> Qualities() {
        std::vector<int> qualities;
        for (int index = 0; index < io.ParamsCount(); ++index) qualities.push_back(io.Params(index)->JPEGQuality);
        return qualities;
    }

    TLumivexMIO& io = view.GetMIO();
};

TEST_F(MultiImageIO, KeepsOneSetForEachImage) {
    AddPictures(3);
    for (int index = 0; index < 3; ++index) io.Params(index)->JPEGQuality = index + 1;
    view.InsertImage(1);
    view.InsertImage(99);
    view.Update();
    EXPECT_THAT(Qualities(), ElementsAre(1, 2, 2, 3, 3));
    view.DeleteImage(2);
    io.MoveParams(0, 99);
    io.SwapParams(0, 1);
    EXPECT_THAT(Qualities(), ElementsAre(3, 2, 3, 1));
}

TEST_F(MultiImageIO, ASetKeepsTheOptionsThatItsNeighbourHadWhenItCame) {
    view.InsertImage(0);
    io.Params(0)->JPEGQuality = 1;
    for (const int index : {1, 2}) view.InsertImage(index);
    io.Params(0)->JPEGQuality = 2;
    EXPECT_THAT(Qualities(), ElementsAre(2, 1, 1));
}

TEST_F(MultiImageIO, ALoadDuringAnInsertionAddsNoSecondSet) {
    view.InsertImage(0);
    view.GetProc();
    view.SetImageFileName(0, WritePicture(folder.filePath("late.png"), clRed));
    view.InsertImage(1);
    EXPECT_TRUE(view.HasStoredPicture(0));
    EXPECT_EQ(io.ParamsCount(), 2);
}

TEST_F(MultiImageIO, OptionsReachEveryImageOnlyOnceTheyAreWritten) {
    IEDialogsInitialization();
    AddPictures(2);
    io.Params(1)->JPEGQuality = 33;
    io.PreviewsParams = {ioppApplyButton};
    const auto setQualityAndCancel = [this](bool apply) {
        QTimer::singleShot(0, [apply] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* quality = dialog->findChild<QLineEdit*>("Edit16");
            EXPECT_TRUE(QTest::qWaitFor([&] { return quality->text() == "80"; }, kPatience));
            quality->selectAll();
            QTest::keyClicks(quality, "20");
            if (apply) dialog->findChild<QPushButton*>("Button4")->click();
            dialog->reject();
        });
        EXPECT_FALSE(io.DoPreviews(TLumivexMIO::kAllImages, {ParamsDialogPage::Jpeg}));
    };
    setQualityAndCancel(false);
    EXPECT_THAT(Qualities(), ElementsAre(80, 33));
    setQualityAndCancel(true);
    EXPECT_THAT(Qualities(), ElementsAre(20, 20));
    IEDialogsFinalization();
}

TEST_F(MultiImageIO, LetsGoOfAViewThatDies) {
    TLumivexMIO other;
    {
        TLumivexMView shortLived;
        shortLived.InsertImage(0);
        other.SetAttachedMView(&shortLived);
    }
    EXPECT_EQ(other.ParamsCount(), 1);
    EXPECT_EQ(other.GetAttachedMView(), nullptr);
    EXPECT_FALSE(other.DoPreviews(0, {ParamsDialogPage::Jpeg}));
}

TEST_F(MultiImageIO, AcquiredBitmapsBecomeImagesInTheirOrder) {
    AddPicture(Plain(clWhite));
    io.OnAcquireBitmap = [](TIEBitmap& bitmap, bool& handled) { handled = bitmap.GetPixelRGB(0, 0) == ToRGB(clLime); };
    TIOParamsVals* params = nullptr;
    for (const TColor color : {clRed, clLime, clBlue}) {
        TIEBitmap page = Plain(color);
        io.ReceiveAcquiredBitmap(page, params);
    }
    EXPECT_THAT((std::array{ColorOf(0), ColorOf(1), ColorOf(2)}), ElementsAre(clRed, clBlue, clWhite));
    EXPECT_EQ(params, io.Params(1));
    EXPECT_EQ(view.GetImageDelay(1), 100);
}

}  // namespace
}  // namespace qm
