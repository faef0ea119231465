// What the user sees of the capture modes: the menus, and the hot keys in the settings dialog, as the program has
// always listed them.
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "app/capture/capture_command.h"
#include "app/settings/settings_form.h"

namespace qm {
namespace {

class NoHost : public CaptureHost {
public:
    QWidget& GetWindow() override { return window_; }
    void SetForegroundColor(TColor) override {}
    void AddCapture(const TIEBitmap&) override {}

private:
    QWidget window_;
};

std::vector<std::string> ItemsOf(const QMenu& menu) {
    std::vector<std::string> items;
    for (const QAction* action : menu.actions()) {
        items.push_back(
            action->isSeparator() ? "-" : action->objectName().toStdString() + " " + action->text().toStdString());
    }
    return items;
}

TEST(CaptureMenus, ListEveryModeInTheirOrder) {
    NoHost host;
    SettingsController settings;
    CaptureCommand command(host, settings);
    const std::vector<std::string> modes{"actCaptureRepeatLastCapture Perform Selected Capture",
                                         "-",
                                         "actCaptureFullScreen Full Screen",
                                         "actCaptureActiveWindow Active Window",
                                         "actCaptureActiveWindowClientArea Active Window Without Borders",
                                         "actCaptureScrollingWindow Scrolling Window",
                                         "actCaptureRectangle Rectangle",
                                         "actCaptureControl Control or Window",
                                         "actCaptureColor Capture Color"};
    QMenu tray;
    command.FillTrayMenu(tray);
    EXPECT_EQ(ItemsOf(tray), modes);

    QMenu editor;
    command.FillEditorMenu(editor);
    std::vector<std::string> editorItems = modes;
    editorItems.insert(editorItems.end(), {"-", "actCaptureMouseCursor Include Mouse Cursor"});
    EXPECT_EQ(ItemsOf(editor), editorItems);
}

TEST(CaptureMenus, TheSettingsDialogEditsEveryHotKeyInItsRow) {
    const struct {
        TCaptureMode Mode;
        const char* Edit;
        const char* Label;
    } rows[] = {
        {cmRepeat, "edHKRepeatLastCapture", "Repeat last capture action"},
        {cmActiveWindow, "edHKCaptureWindow", "Capture window"},
        {cmActiveWindowClient, "edHKCaptureWindowClientArea", "Capture window without borders"},
        {cmScrollingWindow, "edHKCaptureScrollingWindow", "Capture scrolling window"},
        {cmFullScreen, "edHKCaptureFullScreen", "Capture full screen"},
        {cmRectangle, "edHKCaptureRectangle", "Capture rectangle"},
        {cmControl, "edHKCaptureControl", "Capture control or window"},
        {cmColor, "edHKCaptureColor", "Capture color"},
    };
    Settings values;
    for (int mode = 0; mode < kCaptureHotKeyCount; ++mode) values.HotKeys[mode] = QString("Alt+F%1").arg(mode + 1);
    TSettingsForm form;
    form.SetValues(values);
    int lastRow = -1;
    for (const auto& [mode, name, label] : rows) {
        SCOPED_TRACE(name);
        const auto* edit = form.findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), values.HotKeys[mode]);
        const auto* layout = qobject_cast<QFormLayout*>(edit->parentWidget()->layout());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(layout->labelForField(const_cast<QLineEdit*>(edit)))->text(), label);
        int row = -1;
        QFormLayout::ItemRole role{};
        layout->getWidgetPosition(const_cast<QLineEdit*>(edit), &row, &role);
        EXPECT_GT(row, lastRow);
        lastRow = row;
    }
    EXPECT_EQ(form.GetValues().HotKeys, values.HotKeys);
}

}  // namespace
}  // namespace qm
