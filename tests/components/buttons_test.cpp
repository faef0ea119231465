#include <gtest/gtest.h>

#include "components/buttons/timed_drop_button.h"
#include "components/buttons/tool_speed_button.h"
#include "components/widget_driving.h"

namespace qm {
namespace {

using namespace test;

QImage Drawn(const ToolButtonLook& look) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    DrawToolButton(painter, image.size(), look);
    return image;
}

// Cells of 16 x 16 in these colours, whose white bottom row is transparent.
QImage Strip(const std::vector<QColor>& colors) {
    QImage strip(16 * colors.size(), 16, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (std::size_t i = 0; i < colors.size(); ++i) painter.fillRect(16 * i, 0, 16, 15, colors[i]);
    return strip;
}

TEST(ToolButtonPainter, ChoosesTheGlyphCellAndFaceOfEachState) {
    const ToolButtonLook up{.Glyph = Strip({Qt::red, Qt::black, Qt::blue, Qt::green}),
                            .NumGlyphs = 4,
                            .Flat = true,
                            .Color = clYellow,
                            .ColorWhenDown = clTeal,
                            .HotTrackColor = clAqua};
    const struct {
        bool Hot, Down, Enabled;
        QColor Glyph, Face, Corner;
    } cases[] = {{false, false, true, Qt::red, Qt::yellow, Qt::yellow},
                 {true, false, true, Qt::green, Qt::cyan, Qt::white},
                 {true, true, true, Qt::blue, Qt::darkCyan, Qt::black},
                 {false, true, false, QColor(96, 96, 96), Qt::yellow, Qt::yellow}};
    for (const auto& expected : cases) {
        ToolButtonLook look = up;
        look.Hot = expected.Hot;
        look.Down = expected.Down;
        look.Enabled = expected.Enabled;
        const QImage image = Drawn(look);
        const int offset = expected.Down && expected.Enabled;
        EXPECT_EQ(image.pixelColor(4 + offset, 7 + offset), expected.Glyph);
        EXPECT_EQ(image.pixelColor(3 + offset, 7 + offset), expected.Face);
        EXPECT_EQ(image.pixelColor(10, 22 + offset), expected.Face);
        EXPECT_EQ(image.pixelColor(0, 0), expected.Corner);
    }
}

// The stacked block counts the gap below or above the glyph also when there is no caption to leave it for.
TEST(ToolButtonPainter, StacksAGlyphWithoutACaptionAsIfTheGapWereThere) {
    for (const TToolSpeedButtonLayout layout : {blGlyphTop, blGlyphBottom}) {
        SCOPED_TRACE(layout);
        const QImage image = Drawn({.Glyph = Strip({Qt::red}), .NumGlyphs = 1, .Layout = layout});
        const int top = (image.height() - 16 - 4) / 2;
        EXPECT_NE(image.pixelColor(8, top - 1), Qt::red);
        EXPECT_EQ(image.pixelColor(8, top), Qt::red);
        EXPECT_EQ(image.pixelColor(8, top + 14), Qt::red);
        EXPECT_NE(image.pixelColor(8, top + 15), Qt::red);
    }
}

TEST(ToolButtonPainter, GreysTheOnlyCellOfADisabledButton) {
    EXPECT_EQ(Drawn({.Glyph = Strip({Qt::red}), .NumGlyphs = 1, .Enabled = false}).pixelColor(8, 8),
              QColor(138, 138, 138));
}

TEST(ToolButtonPainter, GradientStopsOneStepShort) {
    QImage image(1, 31, QImage::Format_RGB32);
    QPainter painter(&image);
    FillToolGradient(painter, Qt::black, QColor(62, 124, 248), image.rect());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(0, 30), QColor(60, 120, 240));
}

TEST(SpeedButton, GroupsSpanOneClassAndOneParent) {
    QWidget panel;
    QWidget otherPanel;
    TToolSpeedButton first(&panel), second(&panel), elsewhere(&otherPanel);
    TToolSpeedButtonTimedDrop timed(&panel);
    for (ToolButtonBase* button : std::initializer_list<ToolButtonBase*>{&first, &second, &elsewhere, &timed}) {
        button->SetGroupIndex(-1);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_FALSE(first.GetDown());
    EXPECT_TRUE(second.GetDown());
    EXPECT_TRUE(elsewhere.GetDown());
    EXPECT_TRUE(timed.GetDown());

    QTest::mouseClick(&second, Qt::LeftButton);
    QTest::mouseClick(&first, Qt::RightButton);
    EXPECT_TRUE(second.GetDown());
    second.AllowAllUp = true;
    QTest::mouseClick(&second, Qt::LeftButton);
    EXPECT_FALSE(first.GetDown());
    EXPECT_FALSE(second.GetDown());
}

TEST(SpeedButton, ClicksOnlyWhenReleasedOverItOrByItsAccelerator) {
    QWidget form;
    TToolSpeedButton button(&form);
    button.SetCaption("&Go");
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_TRUE(button.GetDown());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, {-5, 5});
    EXPECT_FALSE(button.GetDown());
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    button.click();  // as an assistive tool does
    EXPECT_EQ(clicks, 2);

    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 30'000));
    QTest::keyClick(&form, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(button.GetDown());
}

TEST(TimedDropButton, AHoldOfAnyButtonFiresOnceAndAClickNever) {
    TToolSpeedButtonTimedDrop button;
    button.SetTimeOut(1);
    int holds = 0;
    button.OnTimeOutElapsed = [&] { ++holds; };
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(holds, 0);

    QTest::mousePress(&button, Qt::RightButton);
    ASSERT_TRUE(Eventually([&] { return holds > 0; }));
    QTest::qWait(20);
    QTest::mouseRelease(&button, Qt::RightButton);
    EXPECT_EQ(holds, 1);
    EXPECT_FALSE(button.GetDown());
}

}  // namespace
}  // namespace qm
