#include <sys/resource.h>

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <csignal>

#include "app/editor/editor_fixture.h"
#include "dialogs/file/file_filter.h"
#include "imagecore/library/settings.h"
#include "imageio/lumivex_io.h"
#include "platform/errors.h"
#include "platform/scoped.h"

namespace qm {
namespace {

using testing::ElementsAre;

const QString kClosingQuestion = "The project may include unsaved changes.\nDo you want to save it?";

// While it lives, no file grows beyond a few bytes.
class FullDisk {
public:
    FullDisk() : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &limit_);
        const rlimit small{64, limit_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &limit_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    void (*handler_)(int);
    rlimit limit_{};
};

class Files : public EditorTest {
protected:
    Files() {
        AddLayer({0, 0, 400, 300});
        Choose(tools.BalloonForm, bkTailTopRight - 1);
        Draw(tbBalloon, {100, 100}, {300, 200});
    }

    QString FileWith(const QString& name, const QByteArray& contents) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QFile::WriteOnly));
        EXPECT_EQ(file.write(contents), contents.size());
        return file.fileName();
    }

    // Runs a command that fails, and answers what the user is told, in a box or by the exception.
    QString Failure(const std::function<void()>& command) {
        const auto state = [&] {
            return std::tuple(Picture(), form.windowTitle(), editor.IsModified(), editor.LumivexProc.UndoCount(),
                              QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), projects.MRU.GetFileList());
        };
        const auto before = state();
        dialogs.Messages.clear();
        try {
            command();
        } catch (const Exception& error) {
            dialogs.Messages.append(error.Message());
        }
        EXPECT_TRUE(state() == before);
        EXPECT_EQ(Status(StatusPanel::Step), "Ready");
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        return dialogs.Messages.join('|');
    }

    static QString NotSaved(const QString& path) { return "The file:" + path + "\ncould not be saved!"; }
    static QString NotLoaded(const QString& path) { return "The file:" + path + "\ncould not be loaded!"; }

    ProjectCommands& projects = form.GetProjectCommands();
    OutputCommands& outputs = form.GetOutputCommands();
};

TEST_F(Files, AProjectComesBackAsItWasWithNothingToUndo) {
    const QString path = folder.filePath("two words.qmk");
    const QImage saved = Picture();
    ASSERT_TRUE(projects.SaveProjectTo(path));
    EXPECT_FALSE(editor.IsModified());

    Draw(tbBox, {10, 10}, {50, 50});
    dialogs.Answer = QMessageBox::Cancel;
    editor.Menus.mnReopen->actions().front()->trigger();
    EXPECT_EQ(view.GetObjectsCount(), 2);
    dialogs.Answer = QMessageBox::No;
    editor.Menus.mnReopen->actions().front()->trigger();
    EXPECT_THAT(dialogs.Messages, ElementsAre(kClosingQuestion, kClosingQuestion));
    EXPECT_TRUE(Picture() == saved);
    EXPECT_FALSE(editor.IsModified());
    EXPECT_FALSE(actions.Undo.isEnabled());

    TMainForm next(settings);
    next.InitializeEditor(path.split(' '));
    EXPECT_EQ(next.windowTitle(), "Quillomark - " + path);
}

TEST_F(Files, SavingWhileTypingKeepsWhatWasTyped) {
    const QString path = folder.filePath("typing.qmk");
    ASSERT_TRUE(projects.SaveProjectTo(path));
    Use(tbText);
    Drag({10, 10}, {200, 50});
    QTest::keyClicks(form.focusWidget(), "half a thought");
    actions.SaveProject.trigger();
    EXPECT_FALSE(editor.IsModified());

    TLumivexVect saved;
    ASSERT_TRUE(saved.LoadProjectFromFile(path));
    EXPECT_EQ(saved.GetObjText(saved.GetObjectHandle(1)), "half a thought");
}

TEST_F(Files, ClosingGoesOnOnlyOnceTheWorkIsSavedOrGivenUp) {
    EXPECT_FALSE(projects.ConfirmClosing()) << "the save dialog was cancelled";
    const QString path = folder.filePath("work.qmk");
    ASSERT_TRUE(projects.SaveProjectTo(path));
    const QByteArray first = Contents(path);
    EXPECT_TRUE(projects.ConfirmClosing());
    EXPECT_EQ(dialogs.Messages.size(), 1);

    Draw(tbBox, {10, 10}, {50, 50});
    EXPECT_TRUE(projects.ConfirmClosing());
    EXPECT_NE(Contents(path), first);
}

TEST_F(Files, AFailedSaveIsToldAndLeavesTheOldFile) {
    const QString project = FileWith("old.qmk", "old project");
    const QString picture = FileWith("old.png", "old picture");
    const QString unknown = FileWith("old.what", "old something");
    const auto onFullDisk = [&](const std::function<void()>& command) {
        return Failure([&] {
            const FullDisk full;
            command();
        });
    };
    // Not even the administrator can write there.
    EXPECT_EQ(Failure([&] { projects.SaveProjectTo("/proc/a.qmk"); }),
              NotSaved("/proc/a.qmk") + "\nCannot create file \"/proc/a.qmk\". No such file or directory");
    EXPECT_TRUE(Failure([&] { outputs.SavePicture("/proc/a.png"); }).contains("/proc/a.png"));
    EXPECT_EQ(Failure([&] { outputs.SavePicture(unknown); }),
              NotSaved(unknown) + "\nPictures cannot be saved in this format");
    // A project names the reason as a picture does.
    EXPECT_EQ(onFullDisk([&] { projects.SaveProjectTo(project); }),
              NotSaved(project) + "\nCannot write file \"" + project + "\". File too large");
    EXPECT_TRUE(onFullDisk([&] {
                    outputs.SavePicture(picture);
                }).endsWith("Cannot write file \"" + picture + "\". File too large"));
    EXPECT_EQ(Contents(project) + Contents(picture) + Contents(unknown), "old projectold pictureold something");
}

TEST_F(Files, AFailedLoadIsToldAndLeavesTheDocument) {
    ASSERT_TRUE(outputs.SaveComposedPicture(folder.filePath("good.png")));
    view.SaveProjectToFile(folder.filePath("good.qmk"));
    const QByteArray png = Contents(folder.filePath("good.png"));
    const QByteArray project = Contents(folder.filePath("good.qmk"));

    // The reader's reason stands on the line after the fixed message.
    const QString cutProject = FileWith("cut.qmk", project.chopped(40));
    EXPECT_EQ(Failure([&] { projects.OpenFile(cutProject); }), NotLoaded(cutProject) + "\nThe file is cut short");
    const QString posing = FileWith("posing.qmk", png);
    EXPECT_EQ(Failure([&] { projects.OpenFile(posing); }), NotLoaded(posing) + "\nThe file is not a project");
    const QString cutPicture = FileWith("cut.png", png.left(60));
    EXPECT_EQ(Failure([&] { projects.InsertPictureFile(cutPicture); }),
              NotLoaded(cutPicture) + "\nChunk longer than the file");
    const QString text = FileWith("text.what", "no picture");
    EXPECT_EQ(Failure([&] { projects.InsertPictureFile(text); }),
              NotLoaded(text) + "\nThe format of the file is not known");
    // A picture over the budget is no damaged file, but it is not loaded either.
    const ScopeExit restore([budget = IEMaxLoadBytes] { IEMaxLoadBytes = budget; });
    IEMaxLoadBytes = 1000;
    const QString good = folder.filePath("good.png");
    EXPECT_EQ(Failure([&] { projects.InsertPictureFile(good); }),
              NotLoaded(good) +
                  "\nThe picture of 400 x 300 pixels takes 1 MB to load, more than the budget of 1000 "
                  "bytes (IEMaxLoadBytes)");
}

TEST_F(Files, ALargerPictureMayExtendTheCanvas) {
    const QString path = folder.filePath("wide.png");
    ASSERT_TRUE(Pattern({500, 100}).save(path));
    dialogs.Answer = QMessageBox::No;
    projects.InsertPictureFile(path);
    EXPECT_EQ(Picture().size(), QSize(400, 300));
    dialogs.Answer = QMessageBox::Yes;
    projects.InsertPictureFile(path);
    EXPECT_EQ(Picture().size(), QSize(500, 300));
    EXPECT_EQ(view.GetCurrentLayerIndex(), 3);
}

TEST_F(Files, APictureIsFittedOpaqueAndWrittenWithTheUsersOptions) {
    const QString gray = folder.filePath("gray.png");
    ASSERT_TRUE(Pattern({30, 30}).convertToFormat(QImage::Format_Grayscale8).save(gray));
    projects.InsertPictureFile(gray);
    view.GetCurrentLayer().SetPos({390, 290});
    view.GetCurrentLayer().Transparency = 128;
    view.GetIO().Params.PNGInterlaced = true;

    const QString path = folder.filePath("out.png");
    outputs.SavePicture(path);
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(420, 320));
    EXPECT_FALSE(saved.hasAlphaChannel());
    EXPECT_TRUE(saved.convertToFormat(QImage::Format_RGB32) == Picture());
    EXPECT_EQ(qRound(saved.dotsPerMeterX() * 0.0254), 96);
    constexpr int kInterlaceByte = 28;
    EXPECT_EQ(Contents(path)[kInterlaceByte], 1);
}

TEST_F(Files, TheExtensionChoosesAmongThePortableFormats) {
    for (const auto& [name, magic] : {std::pair{"a.pbm", "P4"}, {"a.PGM", "P5"}, {"a.ppm", "P6"}, {"a.pxm", "P6"}}) {
        outputs.SavePicture(folder.filePath(name));
        EXPECT_EQ(Contents(folder.filePath(name)).left(2), magic);
    }
}

// Formats of layers or objects, or of video, have no writer that takes a flat picture.
TEST_F(Files, EveryTypeThatSavePictureAsOffersCanBeWrittenAndReadBack) {
    QStringList offered;
    dialogs.Steps.push_back([&](QDialog& dialog) {
        offered = static_cast<QFileDialog&>(dialog).nameFilters();
        dialog.reject();
    });
    actions.SavePictureAs.trigger();
    ASSERT_EQ(offered.size(), 15);
    for (const QString& type : offered) {
        const QString path = folder.filePath("picture" + type.section("(*", -1).chopped(1));
        dialogs.Messages.clear();
        outputs.SavePicture(path);
        EXPECT_THAT(dialogs.Messages, testing::IsEmpty()) << type.toStdString();
        TLumivexIO reader;
        if (QFile::exists(path)) reader.LoadFromFile(path);
        EXPECT_EQ(reader.GetIEBitmap()->GetSize(), QSize(400, 300)) << type.toStdString();
    }
    EXPECT_EQ(offered.filter(QRegularExpression(R"(\*\.(avi|iev|lyr|all)\b)")), QStringList());
}

TEST_F(Files, ALayerIsSavedAloneUnderTheProjectsName) {
    ASSERT_TRUE(projects.SaveProjectTo(folder.filePath("shot.qmk")));
    AddLayer({50, 50, 30, 20});
    outputs.SaveLumivexDialog.SetFilterIndex(FindFilterIndex(outputs.SaveLumivexDialog.Filter, "any.png"));
    dialogs.Steps.push_back([](QDialog& dialog) { QTest::keyClick(dialog.focusWidget(), Qt::Key_Return); });
    actions.SaveLayerAs.trigger();
    EXPECT_TRUE(QImage(folder.filePath("shot.png")).convertToFormat(QImage::Format_RGB32) == Pattern({30, 20}));
}

}  // namespace
}  // namespace qm
