#include "dialogs/color/hsv_box.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

namespace qm {
namespace {

HsvColor HsvOf(const THSVBox& box) {
    return {box.GetHue(), box.GetSat(), box.GetVal()};
}

void DragTo(THSVBox& box, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, point, Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&box, &move);
}

TEST(HsvBox, APressPicksInTheSquareOrOnTheBarButNotInTheGap) {
    THSVBox box;
    int changes = 0;
    box.OnChange = [&] { ++changes; };
    const std::pair<QPoint, HsvColor> presses[] = {
        {{1, 0}, {0, 1, 99}},     {{79, 104}, {0, 99, 0}},  {{85, 0}, {359, 99, 0}},
        {{82, 50}, {359, 99, 0}}, {{104, 104}, {0, 99, 0}}, {{79, 0}, {0, 99, 99}},
    };
    for (const auto& [point, expected] : presses) {
        QTest::mouseClick(&box, Qt::LeftButton, {}, point);
        EXPECT_EQ(HsvOf(box), expected) << point.x() << "," << point.y();
    }
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(box.GetColor(), clRed);
}

TEST(HsvBox, ADragStaysWithTheAreaItBeganIn) {
    THSVBox box;
    QTest::mousePress(&box, Qt::LeftButton, {}, {10, 10});
    DragTo(box, {100, -20});
    EXPECT_EQ(HsvOf(box), (HsvColor{0, 99, 99}));
    QTest::mouseRelease(&box, Qt::LeftButton);

    QTest::mousePress(&box, Qt::LeftButton, {}, {90, 10});
    DragTo(box, {3, 52});
    EXPECT_EQ(HsvOf(box), (HsvColor{179, 99, 99}));
}

TEST(HsvBox, SettersLimitTheirValuesAndStaySilent) {
    THSVBox box;
    box.OnChange = [] { ADD_FAILURE(); };
    box.SetHue(400);
    box.SetSat(-5);
    box.SetVal(200);
    EXPECT_EQ(HsvOf(box), (HsvColor{359, 0, 99}));
    box.AssignColor(clBtnFace);
    EXPECT_EQ(box.GetColor(), clBtnFace);
    EXPECT_EQ(box.GetRed(), ToRGB(clBtnFace).R);
}

TEST(HsvBox, PaintsSquareGapBarAndMarkersAtAnySize) {
    THSVBox box;
    box.SetBackground(clTeal);
    box.SetHueBarWidth(-1);
    box.AssignColor(clBlue);
    const QImage picture = box.grab().toImage();
    const auto at = [&](int x, int y) { return ToRGB(ToColor(picture.pixelColor(x, y))); };
    EXPECT_EQ(at(40, 52), IEHSVToRGB({240, 50, 49}));
    EXPECT_EQ(at(82, 52), ToRGB(clTeal));
    EXPECT_EQ(at(95, 104), ToRGB(clRed));
    EXPECT_EQ(at(76, 0).B, 255 - IEHSVToRGB({240, 95, 99}).B);

    for (const QSize size : {QSize(26, 40), QSize(10, 40), QSize(105, 1)}) {
        box.resize(size);
        QTest::mouseClick(&box, Qt::LeftButton, {}, {size.width() / 2, 0});
        EXPECT_EQ(box.grab().size(), size);
    }
}

}  // namespace
}  // namespace qm
