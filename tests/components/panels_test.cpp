#include <gmock/gmock.h>

#include "components/panels/gradient_panel.h"
#include "components/panels/status_bar.h"
#include "components/widget_driving.h"

namespace qm {
namespace {

using testing::ElementsAre;

std::vector<int> Levels(TGradientStyle style, QSize size) {
    QImage image(size, QImage::Format_RGB888);
    PaintGradientRect(image, image.rect(), style, clBlack, clWhite);
    std::vector<int> levels;
    for (int i = 0; i < size.width() * size.height(); ++i)
        levels.push_back(qRed(image.pixel(i % size.width(), i / size.width())));
    return levels;
}

TEST(Gradient, RunsInFourDirections) {
    EXPECT_THAT(Levels(gsHorizontal, {4, 2}), ElementsAre(0, 63, 127, 191, 0, 63, 127, 191));
    EXPECT_THAT(Levels(gsVertical, {2, 2}), ElementsAre(0, 0, 127, 127));
    EXPECT_THAT(Levels(gsDiagonalLeftRight, {2, 2}), ElementsAre(0, 63, 63, 127));
    EXPECT_THAT(Levels(gsDiagonalRightLeft, {2, 2}), ElementsAre(63, 0, 127, 63));
}

TEST(GradientPanel, CaptionFollowsTheNameUntilItIsSet) {
    TZNRGradientPanel panel;
    panel.SetName("pnlTitle");
    EXPECT_EQ(panel.GetCaption(), "pnlTitle");
    panel.SetCaption("General");
    panel.SetName("other");
    EXPECT_EQ(panel.GetCaption(), "General");
}

class StatusBar : public testing::Test {
protected:
    StatusBar() {
        bar.resize(400, 22);
        for (const int width : {50, 80, 60}) bar.Panels.Add().SetWidth(width);
    }

    std::vector<int> Widths() {
        bar.Panels.CalcPanelRects();
        return {bar.Panels[0].GetPanelRect().width(), bar.Panels[1].GetPanelRect().width(),
                bar.Panels[2].GetPanelRect().width()};
    }

    TStyledStatusBar bar;
    const int grip = bar.GripSide();
};

TEST_F(StatusBar, TheSpringTakesTheFreeWidth) {
    EXPECT_THAT(Widths(), ElementsAre(48, 78, 270));
    bar.Panels[2].SetSpring(true);
    bar.Panels[0].SetSpring(true);
    EXPECT_THAT(Widths(), ElementsAre(258 - grip, 78, 60 + grip));
    bar.Panels[0].SetVisible(false);
    EXPECT_THAT(Widths(), ElementsAre(0, 78, 320));
    bar.resize(100, 22);
    EXPECT_THAT(Widths(), ElementsAre(0, 78, 60 + grip));

    bar.Panels[1].SetText("Ready");
    bar.Panels[1].SetImageIndex(0);
    bar.Panels[1].SetFitToContent(true);
    EXPECT_EQ(Widths()[1], QFontMetrics(bar.PaintFont()).horizontalAdvance("Ready") + 28 - 2);
}

TEST_F(StatusBar, ClicksGoToThePanelOrInSimpleModeToTheBar) {
    QString log;
    bar.OnClick = [&] { log += "bar "; };
    bar.Panels[0].OnClick = [&] { log += "first "; };
    bar.Panels[1].OnClick = [&] { log += "second "; };
    bar.Panels.CalcPanelRects();
    for (const int x : {10, 49, 60}) QTest::mouseClick(&bar, Qt::LeftButton, {}, {x, 10});
    bar.SetSimplePanel(true);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(log, "first second bar ");
}

TEST_F(StatusBar, AChangeIsPaintedBeforeItsSetterReturns) {
    QString painted;
    bar.Panels[0].SetStyle(pdsOwnerDraw);
    bar.OnDrawPanel = [&](QPainter&, const TStyledStatusPanel& panel, const QRect&) { painted = panel.GetText(); };
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, 30'000));
    for (const char* step : {"Saving file: a", "Ready"}) {
        bar.Panels[0].SetText(step);
        EXPECT_EQ(painted, step);
    }
}

}  // namespace
}  // namespace qm
