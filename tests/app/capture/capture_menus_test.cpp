// What the user sees of the capture modes: the menus, and the hot keys in the settings dialog.
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <set>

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

// The actions of the menu, a null one for each separator.
std::vector<const QAction*> ItemsOf(const QMenu& menu) {
    std::vector<const QAction*> items;
    for (const QAction* action : menu.actions()) items.push_back(action->isSeparator() ? nullptr : action);
    return items;
}

// Both menus list every mode once, in the menus' order, each by its own action; the repeat stands apart at the top.
TEST(CaptureMenus, ListEveryModeInTheirOrder) {
    NoHost host;
    SettingsController settings;
    CaptureCommand command(host, settings);
    std::vector<const QAction*> modes;
    for (const TCaptureMode mode : kCaptureMenuOrder) {
        const QAction& action = command.GetAction(mode);
        EXPECT_EQ(action.objectName(), kCaptureModes[mode].ActionName);
        EXPECT_EQ(action.text(), kCaptureModes[mode].Caption);
        modes.push_back(&action);
        if (mode == cmRepeat) modes.push_back(nullptr);
    }
    ASSERT_EQ(modes.front(), &command.GetAction(cmRepeat));
    QMenu tray;
    command.FillTrayMenu(tray);
    EXPECT_EQ(ItemsOf(tray), modes);

    QMenu editor;
    command.FillEditorMenu(editor);
    const std::vector<const QAction*> items = ItemsOf(editor);
    ASSERT_EQ(items.size(), modes.size() + 2);
    EXPECT_TRUE(std::equal(modes.begin(), modes.end(), items.begin()));
    EXPECT_EQ(items[modes.size()], nullptr);
    EXPECT_EQ(items.back()->objectName(), "actCaptureMouseCursor");
    EXPECT_TRUE(items.back()->isCheckable());
}

// Each hot key has its own edit, labelled for its mode, in the dialog's order from the top.
TEST(CaptureMenus, TheSettingsDialogEditsEveryHotKeyInItsRow) {
    Settings values;
    for (int mode = 0; mode < kCaptureHotKeyCount; ++mode) values.HotKeys[mode] = QString("Alt+F%1").arg(mode + 1);
    TSettingsForm form;
    form.SetValues(values);
    int lastRow = -1;
    std::set<QString> labels;
    for (const TCaptureMode mode : kHotKeySettingsOrder) {
        const CaptureModeDesign& design = kCaptureModes[mode];
        SCOPED_TRACE(design.EditName);
        const auto* edit = form.findChild<QLineEdit*>(design.EditName);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), values.HotKeys[mode]);
        const auto* layout = qobject_cast<QFormLayout*>(edit->parentWidget()->layout());
        ASSERT_NE(layout, nullptr);
        const QString label = qobject_cast<QLabel*>(layout->labelForField(const_cast<QLineEdit*>(edit)))->text();
        EXPECT_EQ(label, design.EditLabel);
        EXPECT_TRUE(labels.insert(label).second);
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
