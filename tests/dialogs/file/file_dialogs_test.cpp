#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMessageBox>

#include "dialogs/file/file_chooser.h"
#include "dialogs/file/save_dialog.h"
#include "dialogs/thumbnails/thumbnail_fixture.h"
#include "imageview/vector/lumivex_vect.h"

namespace qm {
namespace {

using testing::ElementsAre;

template <typename Dialog>
class FileDialogTest : public testing::Test {
protected:
    FileDialogTest() {
        dialog.MsgLanguage = msEnglish;
        dialog.AutoSetFilter = false;
        dialog.Filter = "JPEG|*.jpg;*.jpeg|PNG|*.png|WBMP|*.wbmp|All|*.*";
        dialog.SetInitialDir(folder.path());
        messageReader.callOnTimeout([this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages.push_back(box->text().toStdString());
                box->close();
            }
        });
        messageReader.start(5);
    }

    // Cancels the dialog unless `user` has closed it.
    bool Run(const std::function<void()>& user) {
        QTimer::singleShot(0, [&] {
            user();
            if (dialog.GetWindow()->isVisible()) dialog.GetWindow()->reject();
        });
        return dialog.Execute();
    }

    template <typename Widget = QWidget>
    Widget& Control(const char* name) {
        return *dialog.GetWindow()->template findChild<Widget*>(name);
    }

    std::string Label(const char* name) { return Control<QLabel>(name).text().toStdString(); }

    void Type(const QString& name) {
        bool changed = false;
        dialog.OnSelectionChange = [&] { changed = true; };
        static_cast<FileChooser*>(dialog.GetWindow())->SetFileSpec(name);
        EXPECT_TRUE(QTest::qWaitFor([&] { return changed; }, 30'000));
        dialog.OnSelectionChange = {};
    }

    void Confirm(const QString& name) {
        Type(name);
        dialog.GetWindow()->accept();
    }

    void ChooseType(int index) {
        auto& types = Control<QComboBox>("fileTypeCombo");
        while (dialog.GetFilterIndex() != index)
            QTest::keyClick(&types, dialog.GetFilterIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }

    QTemporaryDir folder;
    Dialog dialog;
    QTimer messageReader;
    std::vector<std::string> messages;
};

using OpenDialog = FileDialogTest<TOpenLumivexDialog>;

TEST_F(OpenDialog, ClosesOnlyOnAnExistingFileThatTheApplicationTakes) {
    WritePicture(folder.filePath("refused.png"), clRed);
    WritePicture(folder.filePath("taken.png"), clRed);
    dialog.Options.Set(ofFileMustExist);
    dialog.OnCanClose = [&](bool& canClose) { canClose = dialog.GetFiles().first().endsWith("taken.png"); };
    EXPECT_TRUE(Run([&] {
        for (const char* name : {"missing.png", "refused.png", "taken.png"}) Confirm(name);
    }));
    EXPECT_THAT(messages, ElementsAre("missing.png\nThe file does not exist."));
    EXPECT_EQ(dialog.GetFileName(), folder.filePath("taken.png"));
    EXPECT_TRUE(dialog.Options.Has(ofExtensionDifferent));

    EXPECT_FALSE(Run([&] {
        ChooseType(2);
        Type("refused.png");
    }));
    EXPECT_EQ(dialog.GetFileName(), folder.filePath("taken.png"));
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
    EXPECT_EQ(dialog.GetWindow(), nullptr);
}

TEST_F(OpenDialog, ChoosesSeveralFilesAlsoWithoutADot) {
    const QStringList files{WriteFile(folder.filePath("a::b"), "x"), WritePicture(folder.filePath("c.png"), clRed)};
    dialog.Options = {ofAllowMultiSelect, ofReadOnly};
    dialog.SetFilterIndex(4);
    EXPECT_TRUE(Run([&] {
        auto& list = Control<QListView>("listView");
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.model()->rowCount(list.rootIndex()) == 2; }, 30'000));
        list.selectAll();
        dialog.GetWindow()->accept();
    }));
    EXPECT_THAT(dialog.GetFiles(), testing::UnorderedElementsAreArray(files));
    EXPECT_TRUE(dialog.Options.Has(ofReadOnly));
}

TEST_F(OpenDialog, ReportsAFailingHandlerAndStillOpens) {
    dialog.OnShow = [] { throw Exception("No luck"); };
    QTimer user;
    user.callOnTimeout([&] {
        if (dialog.GetWindow()->isVisible()) dialog.GetWindow()->reject();
    });
    user.start(5);
    dialog.Execute();
    EXPECT_THAT(messages, ElementsAre("No luck"));
}

TEST_F(OpenDialog, PreviewsAsItsControlsAndSettingsSay) {
    WritePicture(folder.filePath("still.png"), clLime, {30, 20});
    WriteAnimation(folder.filePath("moving.gif"));
    dialog.SetAlwaysAnimate(true);
    Run([&] {
        auto& preview = static_cast<TLumivexVect&>(Control("LumivexView"));
        auto& strip = static_cast<TLumivexMView&>(Control("LumivexMView"));
        Type("moving.gif");
        EXPECT_TRUE(strip.isVisible());
        EXPECT_TRUE(strip.GetPlaying());

        dialog.ShowAllFrames = false;
        Type("still.png");
        EXPECT_FALSE(strip.GetPlaying());
        Control<QComboBox>("ZoomCombo").setCurrentText("200%");
        EXPECT_EQ(preview.GetZoom(), 200);
        Type("moving.gif");
        EXPECT_TRUE(preview.isVisible());
        EXPECT_EQ(Label("PicLabel1"), "1 x 1 pixel   3 frames");

        Control<QAbstractButton>("PreviewCheck").click();
        EXPECT_EQ(Label("PicLabel1"), "");
        Type("still.png");
        EXPECT_EQ(Label("PicLabel1"), "30 x 20 pixel");
        EXPECT_EQ(preview.GetIEBitmap()->GetSize(), QSize(1, 1));
        Type("none.png");
        EXPECT_EQ(Label("InfoLabel2"), "");
    });
}

class SaveDialog : public FileDialogTest<TSaveLumivexDialog> {
protected:
    SaveDialog() { dialog.SetAttachedLumivexIO(&io); }

    TLumivexIO io;
};

TEST_F(SaveDialog, TheNameAndTheFormatFollowTheChosenType) {
    dialog.DefaultExt = ".jpeg";
    EXPECT_TRUE(Run([&] {
        Type("photo");
        EXPECT_EQ(dialog.GetFileName(), folder.filePath("photo.jpeg"));
        ChooseType(2);
        EXPECT_EQ(dialog.GetFileSpec(), "photo.png");
        Type("typed.gif");
        EXPECT_EQ(io.Params.FileType, kFormatGif);
        Type("shot 2024.05.01.png");
        ChooseType(3);
        EXPECT_FALSE(Control("AdvancedButton").isEnabled());
        ChooseType(2);
        dialog.GetWindow()->accept();
    }));
    EXPECT_EQ(dialog.GetFileName(), folder.filePath("shot 2024.05.01.png"));
    EXPECT_EQ(dialog.GetFilterIndex(), 2);
    EXPECT_EQ(io.Params.FileType, kFormatPng);
}

TEST_F(SaveDialog, CancellingUndoesTheOptionsForGood) {
    io.OnDoPreviews = [&](bool& handled) {
        io.Params.JPEGQuality = 20;
        handled = true;
    };
    io.Params.FileType = kFormatBmp;
    EXPECT_FALSE(Run([&] {
        Control<QAbstractButton>("AdvancedButton").click();
        EXPECT_EQ(io.Params.JPEGQuality, 20);
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(io.Params.JPEGQuality, 80);
    EXPECT_EQ(io.Params.FileType, kFormatBmp);
}

TEST_F(SaveDialog, CancellingRestoresTheSetOfEveryImage) {
    TLumivexMView view;
    dialog.SetAttachedLumivexIO(&view);
    EXPECT_FALSE(dialog.Execute()) << "no images";

    for (int index = 0; index < 2; ++index) view.InsertImage(index);
    TLumivexMIO& sets = view.GetMIO();
    sets.Params(1)->JPEGQuality = 33;
    sets.OnDoPreviews = [&](bool& handled) {
        sets.DuplicateFirstParams();
        handled = true;
    };
    Run([&] {
        Control<QAbstractButton>("AdvancedButton").click();
        EXPECT_EQ(sets.Params(1)->JPEGQuality, 80);
    });
    EXPECT_EQ(sets.Params(1)->JPEGQuality, 33);
}

TEST_F(SaveDialog, NeedsAComponentThatStillLives) {
    {
        TLumivexIO shortLived;
        dialog.SetAttachedLumivexIO(&shortLived);
        dialog.SetAttachedLumivexIO(static_cast<TLumivexIO*>(nullptr));
        EXPECT_EQ(std::get<TLumivexIO*>(dialog.GetAttachedLumivexIO()), &shortLived);
    }
    EXPECT_THROW(dialog.Execute(), EInOutError);
}

}  // namespace
}  // namespace qm
