#include <gtest/gtest.h>

#include "components/fonts/font_combo_box.h"
#include "components/fonts/font_size_combo_box.h"

namespace qm {
namespace {

TEST(FontBox, KeepsTheLatestChoicesOnTopOnceEach) {
    TZNRFontComboBox box;
    box.clear();
    box.addItems({"A", "B", "C", "D", "E", "F", "G"});
    for (const char* name : {"B", "C", "D", "E", "F", "G", "E", "E"}) box.SetFontName(name);
    QString items;
    for (int i = 0; i < box.count(); ++i) items += box.itemText(i);
    EXPECT_EQ(items,
              "EGFDC"
              "ABCDEFG");
    EXPECT_EQ(box.GetUsedCount(), 5);
    EXPECT_EQ(box.currentIndex(), 0);
}

TEST(FontBox, MatchesWholeNamesOnly) {
    TZNRFontComboBox box;
    int changes = 0;
    box.OnChange = [&] { ++changes; };
    box.SetFontName("DejaVu Sans");
    EXPECT_EQ(changes, 2);
    box.SetFontName("Vu Serif");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.GetFontName(), "DejaVu Sans");

    box.FontTypes = {ftRaster};
    box.Loaded();
    EXPECT_EQ(box.findText("DejaVu Sans"), -1);
}

TEST(FontBox, PreviewStaysOnTheScreen) {
    TFormExampleFont preview(nullptr);
    const QRect screen(0, 0, 1000, 800);
    preview.PlaceBeside({100, 100, 200, 20}, screen);
    EXPECT_EQ(preview.pos(), QPoint(300, 120));
    preview.PlaceBeside({700, 760, 200, 20}, screen);
    EXPECT_EQ(preview.pos(), QPoint(460, 700));
}

TEST(FontSizeBox, RefillsAndKeepsItsText) {
    TZNRFontSizeComboBox box;
    int clicks = 0;
    box.OnClick = [&] { ++clicks; };
    box.setEditText("12");
    box.SetFontName("DejaVu Sans");
    EXPECT_EQ(box.count(), 16);
    EXPECT_EQ(box.currentIndex(), 4);
    box.SetFontName("No Such Font");
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.currentText(), "12");
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace qm
