#include "dialogs/thumbnails/thumbnail_fixture.h"
#include "imagecore/processing/lumivex_proc.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Four columns, of which three rows show.
class ThumbnailSelection : public ThumbnailTest {
protected:
    ThumbnailSelection() {
        view.SetThumbWidth(20);
        view.SetThumbHeight(20);
        view.SetGridWidth(4);
        view.SetScrollBars(ssNone);
        view.OnImageSelect = [this](int index) { events << QString("+%1").arg(index); };
        view.OnImageDeselect = [this](int index) { events << QString("-%1").arg(index); };
        AddPictures(24);
        Show({100, 76});
    }

    QPoint At(int index) const { return view.LayoutImages().CellRect(index).ToQRect().center(); }
    void Click(int index, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, keys, At(index));
    }

    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    }

    QStringList events;
};

TEST_F(ThumbnailSelection, TellsOnlyOfWhatTheUserSelects) {
    view.SetSelectedImage(1);
    Click(2);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, At(3));
    EXPECT_EQ(view.GetSelectedImage(), 2);
    EXPECT_THAT(events, ElementsAre("+2"));
}

TEST_F(ThumbnailSelection, CtrlTogglesButMayHaveToLeaveOne) {
    view.EnableMultiSelect = true;
    view.MultiSelectionOptions = {iemoLeaveOneSelected};
    Click(1);
    for (int click = 0; click < 2; ++click) Click(1, Qt::ControlModifier);
    EXPECT_THAT(view.GetMultiSelectedImages(), ElementsAre(1));
    EXPECT_EQ(view.GetSelectedImage(), 1);
    EXPECT_FALSE(events.contains("-1"));

    view.MultiSelectionOptions = {};
    Click(1, Qt::ControlModifier);
    EXPECT_THAT(view.GetMultiSelectedImages(), IsEmpty());
    EXPECT_EQ(view.GetSelectedImage(), -1);
}

TEST_F(ThumbnailSelection, ShiftAndDraggingSelectRunsOrRegions) {
    view.EnableMultiSelect = true;
    Click(2, Qt::ShiftModifier);
    EXPECT_THAT(view.GetMultiSelectedImages(), ElementsAre(0, 1, 2));
    Drag(At(6), At(3));
    EXPECT_THAT(view.GetMultiSelectedImages(), ElementsAre(6, 5, 4, 3));

    view.MultiSelectionOptions = {iemoRegion};
    Click(1);
    Click(10, Qt::ShiftModifier);
    EXPECT_THAT(view.GetMultiSelectedImages(), UnorderedElementsAre(1, 2, 5, 6, 9, 10));
}

TEST_F(ThumbnailSelection, KeysMoveItAndKeepItInSight) {
    struct Step {
        Qt::Key Key;
        int Selected;
        int ViewY;
    };
    for (const auto [key, selected, viewY] : {Step{Qt::Key_Right, 0, 0},
                                              {Qt::Key_Up, 0, 0},
                                              {Qt::Key_Down, 4, 0},
                                              {Qt::Key_PageDown, 16, 48},
                                              {Qt::Key_End, 23, 72},
                                              {Qt::Key_PageUp, 11, 48},
                                              {Qt::Key_Left, 10, 48},
                                              {Qt::Key_Home, 0, 0}}) {
        QTest::keyClick(&view, key);
        EXPECT_EQ(view.GetSelectedImage(), selected);
        EXPECT_EQ(view.GetViewY(), viewY);
    }
    view.SetGridWidth(TLumivexMView::kOneRow);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.GetSelectedImage(), 1);
}

TEST_F(ThumbnailSelection, TheContentFollowsADrag) {
    view.SetMouseInteract({mmiScroll});
    Drag({15, 60}, {15, 10});
    EXPECT_EQ(view.GetViewY(), 50);
    EXPECT_EQ(view.GetSelectedImage(), -1);
}

TEST_F(ThumbnailSelection, StaysWithItsPictureWhileTheListChanges) {
    view.SetSelectedImage(5);
    view.GetIEBitmap()->Fill(clRed);
    view.InsertImage(0);
    view.DeleteImage(2);
    view.DeleteImage(2);
    EXPECT_EQ(view.GetSelectedImage(), 4);
    view.SetSelectedImage(view.ImageCount() - 1);
    EXPECT_EQ(ColorOf(4), clRed);

    view.DeleteImage(view.ImageCount() - 1);
    EXPECT_EQ(view.GetSelectedImage(), view.ImageCount() - 1);
}

TEST_F(ThumbnailSelection, TheProcessingComponentFollowsIt) {
    TLumivexProc& proc = view.GetProc();
    view.SetSelectedImage(7);
    EXPECT_EQ(ToColor(proc.GetBitmap()->GetPixelRGB(0, 0)), 7);
    view.DeselectAll();
    EXPECT_EQ(proc.GetBitmap(), nullptr);
}

TEST_F(ThumbnailSelection, PlayingLoopsAndThenPutsEverythingBack) {
    view.Clear();
    view.SetPlaying(true);
    view.LoadFramesOfFile(WriteAnimation(folder.filePath("a::b.gif")));
    view.SetSelectedImage(1);
    std::vector<int> played;
    view.OnPlayFrame = [&](int frame) { played.push_back(frame); };

    view.SetPlaying(true);
    EXPECT_EQ(Shown(10, 10), clRed);
    EXPECT_EQ(view.GetSelectedImage(), -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return played.size() >= 4; }, kPatience));
    view.SetPlaying(false);

    played.resize(4);
    EXPECT_THAT(played, ElementsAre(0, 1, 2, 0));
    EXPECT_EQ(view.GetDisplayMode(), mdGrid);
    EXPECT_EQ(view.GetSelectedImage(), 1);
}

}  // namespace
}  // namespace qm
