#include <QProcess>

#include "dialogs/thumbnails/thumbnail_fixture.h"

namespace qm {
namespace {

class ThumbnailLoading : public ThumbnailTest {
protected:
    ThumbnailLoading() {
        view.SetGridWidth(5);
        view.SetScrollBars(ssNone);
        view.OnAllDisplayed = [this] { ++allDisplayed; };
    }

    // The colour of file n is n.
    void AddFiles(int count) {
        view.LockPaint();
        for (int number = 0; number < count; ++number) {
            AddFile(WritePicture(folder.filePath(QString::number(number) + ".bmp"), number, {20, 10}));
        }
        view.UnlockPaint();
    }

    void WaitForPictures() {
        allDisplayed = 0;
        view.viewport()->update();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                EXPECT_LE(view.RunningLoadCount(), view.GetThreadPoolSize());
                return allDisplayed > 0;
            },
            kPatience));
    }

    void ShowAndLoad() {
        view.resize(524, 416);  // 20 cells
        view.show();
        WaitForPictures();
    }

    int StoredCount() const {
        int count = 0;
        for (int index = 0; index < view.ImageCount(); ++index) count += view.HasStoredPicture(index);
        return count;
    }

    int allDisplayed = 0;
};

TEST_F(ThumbnailLoading, OfAThousandFilesOnlyThoseInSightAreLoadedAndKept) {
    AddFiles(1000);
    ShowAndLoad();
    EXPECT_EQ(StoredCount(), 20);
    view.Paint();
    EXPECT_EQ(allDisplayed, 1);

    view.SetSelectedImage(3);
    const TIEBitmap* lent = view.GetIEBitmap();
    for (int row = 4; row <= 100; row += 4) {
        view.SetViewY(row * 104);
        row % 20 ? view.Paint() : WaitForPictures();
    }
    EXPECT_LE(StoredCount(), 20 + 15 + 1);
    EXPECT_EQ(Shown(50, 50), 500);
    EXPECT_EQ(view.GetMIO().Params(500)->OriginalWidth, 20);
    EXPECT_TRUE(view.HasStoredPicture(3));
    EXPECT_EQ(ToColor(lent->GetPixelRGB(0, 0)), 3);
}

TEST_F(ThumbnailLoading, EveryPictureFindsItsImageWhileOthersComeAndGo) {
    AddFiles(200);
    ShowAndLoad();
    for (int round = 0; round < 150; ++round) {
        view.DeleteImage(round % 20);
        if (round % 3 == 0) view.InsertImage(0);
        if (round % 3 == 0) view.SetImageFileName(0, folder.filePath(QString::number(round) + ".bmp"));
        view.Paint();
        if (round % 4 == 0) QCoreApplication::processEvents();
    }
    view.DeleteImage(0);
    WaitForPictures();
    for (int index = 0; index < 20; ++index) {
        EXPECT_EQ(folder.filePath(QString::number(ColorOf(index)) + ".bmp"), view.GetImageFileName(index));
        EXPECT_EQ(view.GetMIO().Params(index)->FileName, view.GetImageFileName(index));
    }

    view.SetViewY(1000);
    view.Paint();  // the view dies with loads running
}

TEST_F(ThumbnailLoading, WithoutThreadsThePaintingLoads) {
    view.SetThreadPoolSize(0);
    view.StoreType = ietThumb;
    view.resize(300, 200);
    AddFile(WritePicture(folder.filePath("with::2.png"), clLime, {400, 200}));
    AddFile(WritePicture(folder.filePath("large.jpg"), clWhite, {1600, 1600}));
    EXPECT_EQ(Shown(50, 50), clLime);
    EXPECT_EQ(view.GetBitmapOfImage(0)->GetSize(), QSize(100, 50));
    EXPECT_EQ(view.GetImageOriginalSize(1), QSize(1600, 1600));
    EXPECT_EQ(view.GetMIO().Params(1)->Width, 200) << "decoded at an eighth";
}

TEST_F(ThumbnailLoading, FramesHaveTheirOwnNamesAndDelays) {
    const QString name = WriteAnimation(folder.filePath("no extension"));
    view.LoadFramesOfFile(name);
    ASSERT_EQ(view.ImageCount(), 3);
    EXPECT_EQ(view.GetImageFileName(2), name + "::2");
    AddFile(name + "::1");
    EXPECT_THAT((std::array{ColorOf(0), ColorOf(2), ColorOf(3)}), testing::ElementsAre(clRed, clBlue, clLime));
    EXPECT_EQ(view.GetImageDelay(2), 50);
}

TEST_F(ThumbnailLoading, AVideoGivesItsFramesAtItsOwnPace) {
    const QString name = folder.filePath("clip.avi");
    const QString making = "-v error -f lavfi -i color=red:32x24:r=25 -frames:v 5 -c:v rawvideo -pix_fmt bgr24";
    ASSERT_EQ(QProcess::execute("ffmpeg", making.split(' ') << name), 0);
    view.LoadFramesOfFile(name);
    ASSERT_EQ(view.ImageCount(), 5);
    for (const int frame : {3, 1}) {
        EXPECT_GT(ToRGB(ColorOf(frame)).R, 240);
        EXPECT_EQ(view.GetImageDelay(frame), 40);
        EXPECT_EQ(view.GetImageOriginalSize(frame), QSize(32, 24));
    }
}

TEST_F(ThumbnailLoading, AMetafileIsRenderedAtTheWidthOfItsCell) {
    const QByteArray blank400By200 = QByteArray::fromHex(
        "d7cdc69a0000000000009001c8006000000000002956"         // placeable header
        "0100090000030c0000000000030000000000 030000000000");  // header, end
    AddFile(WriteFile(folder.filePath("drawing.WMF"), blank400By200));
    ShowAndLoad();
    EXPECT_EQ(view.GetBitmapOfImage(0)->GetSize(), QSize(100, 50));
}

TEST_F(ThumbnailLoading, TheApplicationSuppliesPicturesById) {
    TIEBitmap supplied;
    view.OnImageIDRequestEx = [&](int id, TIEBitmap*& bitmap) { bitmap = &(supplied = Plain(id)); };
    view.InsertImage(0);
    view.SetImageID(0, clTeal);
    EXPECT_EQ(Shown(50, 50), clTeal);
}

TEST_F(ThumbnailLoading, AnUnreadableFileGetsAStandInOrIsRemoved) {
    AddFile(WriteFile(folder.filePath("corrupt.png"), "\x89PNG\r\n\x1a\n and no more"));
    AddFile(folder.filePath("missing.png"));
    AddFiles(1);
    view.OnWrongImage = [](TIEBitmap& bitmap, int index, bool& handled) {
        bitmap.Fill(clFuchsia);
        handled = index == 1;
    };
    ShowAndLoad();
    EXPECT_TRUE(view.GetBitmapOfImage(0)->HasAlphaChannel()) << "an icon";
    EXPECT_EQ(ColorOf(1), clFuchsia);

    view.RemoveCorrupted = true;
    view.Paint();
    EXPECT_EQ(view.ImageCount(), 1);
    EXPECT_EQ(view.GetMIO().ParamsCount(), 1);
    EXPECT_EQ(Shown(50, 50), 0);
}

}  // namespace
}  // namespace qm
