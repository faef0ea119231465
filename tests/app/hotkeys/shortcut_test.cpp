#include "app/hotkeys/shortcut.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(ShortCut, ReadsAnyOrderAndCaseAndWritesOne) {
    const struct {
        const char* Text;
        TShortCut Value;
        const char* Written;
    } cases[] = {
        {"ctrl+shift+w", 0x6057, "Shift+Ctrl+W"},
        {"Alt+^F24", 0xC087, "Ctrl+Alt+F24"},
        {"pgdn", 0x22, "PgDn"},
        {"Ctrl+5", 0x4035, "Ctrl+5"},
        {"Ctrl+Num+", 0x406B, "Ctrl+Num+"},
        {"Ctrl+", 0, ""},
        {"Ctrl+Nothing", 0, ""},
        {"", 0, ""},
    };
    for (const auto& [text, value, written] : cases) {
        EXPECT_EQ(TextToShortCut(QString(text)), value) << text;
        EXPECT_EQ(ShortCutToText(value).toStdString(), written);
    }
    EXPECT_EQ(ShortCutToText(scCtrl | kKeyNumpad5).toStdString(), "Ctrl+5");
    EXPECT_EQ(ToKeySequence(0x6057), QKeySequence("Ctrl+Shift+W"));
    EXPECT_EQ(ShiftStateToHotKeyModifiers(ShiftStateOf(scShift | scAlt)), 5);
}

}  // namespace
}  // namespace qm
