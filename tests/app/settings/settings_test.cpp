#include "app/settings/settings.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrlQuery>

#include "app/product/product.h"
#include "app/product/valid_name.h"
#include "app/settings/auto_start.h"
#include "app/settings/gui_settings.h"
#include "app/settings/product_registry.h"
#include "app/settings/settings_controller.h"
#include "app/settings/settings_form.h"
#include "app/windows/placement.h"
#include "platform/io/atomic_file.h"
#include "platform/scoped.h"
#include "platform/settings/folders.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/registry.h"

namespace qm {
namespace {

using testing::HasSubstr;
using testing::Not;

class SettingsTest : public testing::Test {
    void SetUp() override { TearDown(); }
    void TearDown() override {
        QDir(ProductConfigFolder()).removeRecursively();
        SetAutoStart(false);
    }
};

std::string TextOf(const QString& path) {
    return std::string(AsChars(ReadFile(path)));
}

TEST_F(SettingsTest, SurviveTheFileWithThePasswordEnciphered) {
    EXPECT_EQ(LoadSettings(), Settings());

    Settings changed{.DisplayZoomPanel = false, .DrawZoomAreaRectangle = false, .StartAutomatically = true};
    changed.HotKeys[cmScrollingWindow] = "Alt+=";
    changed.Upload.UserName = " \"me\" ";
    changed.Upload.Password = QString::fromUtf8("sesame, öffne dich = now");
    changed.Upload.FileType = 7;
    SaveSettings(changed);
    EXPECT_EQ(LoadSettings(), changed);

    const std::string text = TextOf(SettingsFilePath());
    EXPECT_THAT(text, HasSubstr("CaptureScrollingWindow=Alt+=\n"));
    EXPECT_THAT(text, HasSubstr("[CaptureSettings]\nDisplayZoomPanel=0\nDrawZoomAreaRectangle=0\nDrawGuideLines=1\n"));
    EXPECT_THAT(text, testing::ContainsRegex("PBPassword=[0-9A-F]{64}\n"));
    EXPECT_THAT(text, Not(HasSubstr("sesame")));
    EXPECT_THAT(TextOf(UserConfigFolder() + "/autostart/QLMK.desktop"), HasSubstr(ExePath().toStdString()));

    SaveSettings({});
    EXPECT_FALSE(IsAutoStartOn());
}

// Each key names its mode, whatever the order of the lines; a mode without its key keeps its default.
TEST_F(SettingsTest, HotKeysAreReadByTheirNamesInTheFile) {
    SaveSettingsText(SettingsFilePath(),
                     "[Keyboard]\nCaptureColor=Alt+7\nCaptureWindow=Alt+2\nCaptureScrollingWindow=Alt+6\n"
                     "RepeatLastCapture=Alt+0\nCaptureFullScreen=Alt+1\n");
    const Settings settings = LoadSettings();
    const Settings defaults;
    for (int mode = 0; mode < kCaptureHotKeyCount; ++mode) {
        const bool stored = mode == cmColor || mode == cmActiveWindow || mode == cmScrollingWindow ||
                            mode == cmRepeat || mode == cmFullScreen;
        EXPECT_EQ(settings.HotKeys[mode], stored ? QString("Alt+%1").arg(mode) : defaults.HotKeys[mode]) << mode;
    }
    SaveSettings(settings);
    EXPECT_EQ(LoadSettings(), settings);
}

// A file written anew holds the hot keys in the order of the files of before, which differs from the dialog's.
TEST_F(SettingsTest, HotKeysAreWrittenInTheOrderOfTheFile) {
    SaveSettings({});
    EXPECT_THAT(TextOf(SettingsFilePath()),
                HasSubstr("[Keyboard]\nRepeatLastCapture=Ctrl+F10\nCaptureWindow=Ctrl+W\n"
                          "CaptureWindowClientArea=Ctrl+Shift+W\nCaptureScrollingWindow=Alt+W\n"
                          "CaptureRectangle=Ctrl+F11\nCaptureFullScreen=Ctrl+F12\nCaptureControl=Ctrl+F9\n"
                          "CaptureColor=Ctrl+F8\n"));
}

TEST_F(SettingsTest, AnAutostartEntryThatCannotBeWrittenIsTold) {
    // A file where the autostart folder belongs stops any user, also one whom permissions do not.
    const QString folder = UserConfigFolder() + "/autostart";
    ASSERT_TRUE(QDir(folder).removeRecursively());
    WriteFile(folder, AsBytes("in the way"));
    const ScopeExit removing([&] { QFile::remove(folder); });
    try {
        SaveSettings({.StartAutomatically = true});
        ADD_FAILURE() << "no failure";
    } catch (const EStreamError& error) {
        EXPECT_THAT(error.Message().toStdString(),
                    HasSubstr("autostart/QLMK.desktop\". The folder \"" + folder.toStdString() +
                              "\" cannot be made: Not a directory"));
    }
    EXPECT_FALSE(IsAutoStartOn());
}

TEST_F(SettingsTest, TheDialogNamesTheFolderThatCannotBeMade) {
    const QString folder = UserConfigFolder() + "/Brelvana";
    ASSERT_TRUE(QDir(folder).removeRecursively());
    WriteFile(folder, AsBytes("in the way"));
    const ScopeExit removing([&] { QFile::remove(folder); });
    QWidget owner;
    SettingsController controller;
    QString told;
    QTimer::singleShot(0, [&] {
        auto& dialog = *owner.findChild<QDialog*>();
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            told = box->text();
            box->accept();
        });
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        dialog.reject();
    });
    controller.ShowDialog(owner);
    EXPECT_EQ(told, "Cannot create file \"" + SettingsFilePath() + "\". The folder \"" + folder +
                        "\" cannot be made: Not a directory");
}

TEST_F(SettingsTest, KeysSetByHandAreUsedAndKept) {
    SaveSettingsText(SettingsFilePath(), "[Upload]\nPBApiAddress=host:81\nPBCipherKey=mine\n");
    Settings settings = LoadSettings();
    settings.Upload.Password = "secret";
    SaveSettings(settings);
    EXPECT_EQ(LoadSettings().Upload.ApiAddress, "host:81");
    EXPECT_EQ(LoadSettings().Upload.Password, "secret");

    SaveSettingsText(SettingsFilePath(), QString::fromStdString(TextOf(SettingsFilePath())).replace("=mine", "=other"));
    EXPECT_NE(LoadSettings().Upload.Password, "secret");
}

TEST_F(SettingsTest, AnUploadsDeadlineIsSetByHandAndIsNeverNone) {
    EXPECT_EQ(LoadSettings().Upload.Deadline, 300);
    const std::pair<const char*, int> cases[] = {{"7", 7}, {"0", 300}, {"-5", 300}, {"soon", 300}};
    for (const auto& [text, seconds] : cases) {
        SaveSettingsText(SettingsFilePath(), QString("[Upload]\nPBDeadline=%1\n").arg(text));
        EXPECT_EQ(LoadSettings().Upload.Deadline, seconds) << text;
    }
}

TEST_F(SettingsTest, EditorStateSurvivesTheRegistry) {
    EXPECT_EQ(LoadGuiSettings(), GuiSettings());
    GuiSettings changed{.FontName = "Arial=TA", .Bold = true, .Align = 2, .Foreground = clBtnFace, .NewWidth = "1e3"};
    SaveGuiSettings(changed);
    changed.FontName = "Arial";
    EXPECT_EQ(LoadGuiSettings(), changed);
    EXPECT_EQ(Registry().ReadInteger(R"(\Software\Brelvana\Quillomark\GUI Settings\Color)", "Background"), 15780518);

    RegWriteString(R"(GUI Settings\Font)", "Align", "2");
    EXPECT_EQ(LoadGuiSettings().Align, 1);
}

TEST_F(SettingsTest, FormPositionComesBack) {
    const QString key = GetProductKey() + "MainFormPos";
    const auto restored = [&] {
        auto form = std::make_unique<QWidget>();
        form->setObjectName("MainForm");
        form->setGeometry(1, 2, 300, 200);
        LoadFormPosition(*form, key);
        return form;
    };
    auto form = restored();
    EXPECT_EQ(form->geometry(), QRect(1, 2, 300, 200));

    form->setGeometry(-20, 40, 500, 260);
    SaveFormPosition(*form, key);
    EXPECT_EQ(Registry().ReadBinary(key, "MainForm"),
              (Bytes{0xEC, 0xFF, 0xFF, 0xFF, 40, 0, 0, 0, 0xF4, 1, 0, 0, 4, 1, 0, 0}));
    EXPECT_EQ(restored()->geometry(), QRect(-20, 40, 500, 260));

    form->setWindowState(Qt::WindowMaximized);
    SaveFormPosition(*form, key);
    EXPECT_TRUE(restored()->isMaximized());
}

TEST_F(SettingsTest, DialogAppliesOnOkAndApplyAndReloadsOnCancelAndClose) {
    QWidget owner;
    SettingsController controller;
    std::vector<bool> applied;
    controller.OnApply = [&] { applied.push_back(controller.Get().ShowTrayIcon); };
    const auto visit = [&](std::function<void(TSettingsForm&)> finish) {
        QTimer::singleShot(0, [&] {
            auto& dialog = *static_cast<TSettingsForm*>(owner.findChild<QDialog*>());
            auto& tray = *dialog.findChild<QCheckBox*>("cbShowTrayIcon");
            tray.toggle();
            EXPECT_EQ(dialog.findChild<QCheckBox*>("cbStartMinimized")->isEnabled(), tray.isChecked());
            finish(dialog);
        });
        controller.ShowDialog(owner);
    };
    const auto click = [](QDialog& dialog, QDialogButtonBox::StandardButton button) {
        dialog.findChild<QDialogButtonBox*>()->button(button)->click();
    };
    visit([&](QDialog& dialog) { click(dialog, QDialogButtonBox::Cancel); });
    visit([&](QDialog& dialog) { dialog.close(); });
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));
    visit([&](QDialog& dialog) { click(dialog, QDialogButtonBox::Ok); });
    visit([&](QDialog& dialog) {
        click(dialog, QDialogButtonBox::Apply);
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    EXPECT_THAT(applied, testing::ElementsAre(true, true, false, true, true));
}

TEST(SettingsForm, HotKeyEditTakesOnlyWhatIsNotNeededForTyping) {
    TSettingsForm form;
    auto* edit = form.findChild<QLineEdit*>("edHKCaptureColor");
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Shift;
        const char* Shown;
    } presses[] = {
        {Qt::Key_F5, {}, "F5"},
        {Qt::Key_A, {}, "F5"},
        {Qt::Key_7, Qt::ShiftModifier, "F5"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "Shift+Ctrl+A"},
        {Qt::Key_Control, Qt::ControlModifier, "Shift+Ctrl+A"},
        {Qt::Key_Backspace, {}, "Shift+Ctrl+A"},
    };
    for (const auto& [key, shift, shown] : presses) {
        QTest::keyClick(edit, key, shift);
        EXPECT_EQ(form.GetValues().HotKeys[cmColor].toStdString(), shown);
    }
}

TEST(SettingsForm, UploadNodeLeadsToItsPageWhichChecksTheFileName) {
    TSettingsForm form;
    form.show();
    auto* tree = form.findChild<QTreeWidget*>();
    auto* name = form.findChild<QLineEdit*>("edPBDefaultFileName");
    tree->setCurrentItem(tree->topLevelItem(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->isVisible(); }));

    const auto messageOnLeaving = [&](const QString& text) {
        name->setText(text);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(name, &leave);
        QString message;
        QTimer reader;
        reader.callOnTimeout([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            message = box->text();
            box->close();
        });
        reader.start(0);
        QApplication::sendPostedEvents();
        return message.toStdString();
    };
    EXPECT_EQ(messageOnLeaving("my shot_1-2"), "");
    EXPECT_EQ(messageOnLeaving("shot.png"), "Allowed symbols are A..z, 0..9,_,- and space!");
}

TEST(Product, LinksAreEncodedAndNamesChecked) {
    const QUrl mail = TellAFriendAddress();
    EXPECT_FALSE(mail.toEncoded().contains(' '));
    EXPECT_EQ(QUrlQuery(mail).queryItemValue("Subject", QUrl::FullyDecoded),
              "I found a great application - 'Quillomark'!");
    EXPECT_TRUE(IsValidName(u"Image"));
    EXPECT_FALSE(IsValidName(u""));
    EXPECT_FALSE(IsValidName(u"a:b"));
}

}  // namespace
}  // namespace qm
