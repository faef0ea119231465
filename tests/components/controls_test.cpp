#include <gmock/gmock.h>

#include <QHBoxLayout>

#include "components/controls/click_splitter.h"
#include "components/controls/scroller.h"
#include "components/widget_driving.h"
#include "platform/errors.h"

namespace qm {
namespace {

using namespace test;
using testing::ElementsAre;

class Scroller : public testing::Test {
protected:
    Scroller() {
        scroller.OnChange = [this](int position) { reports.push_back(position); };
    }

    TKrevScroller scroller;
    std::vector<int> reports;
};

TEST_F(Scroller, SettersClampAndReportNothing) {
    EXPECT_EQ(scroller.ThumbRect(), QRect(15, 1, 25, 19));
    scroller.SetMin(-10);
    scroller.SetPosition(-5);
    EXPECT_EQ(scroller.GetPosition(), 0);
    scroller.SetPosition(500);
    scroller.SetMax(40);
    EXPECT_EQ(scroller.GetMax(), 100);
    EXPECT_EQ(scroller.ThumbRect().x(), 90);
    EXPECT_EQ(scroller.ThumbCaption(), "100");
    scroller.setEnabled(false);
    EXPECT_EQ(scroller.ThumbCaption(), "");
    EXPECT_THAT(reports, ElementsAre());
}

TEST_F(Scroller, KeysArrowsAndTrackStep) {
    scroller.LargeChange = 20;
    for (const auto key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home}) {
        QTest::keyClick(&scroller, key);
    }
    for (const int x : {122, 110, 5, 18}) QTest::mouseClick(&scroller, Qt::LeftButton, {}, {x, 10});
    QTest::mouseClick(&scroller, Qt::RightButton, {}, {122, 10});
    EXPECT_THAT(reports, ElementsAre(0, 1, 21, 100, 80, 0, 1, 21, 20, 0));
}

TEST_F(Scroller, AHeldArrowRepeatsAndStepsOnceMoreOnRelease) {
    QTest::mousePress(&scroller, Qt::LeftButton, {}, {122, 10});
    EXPECT_EQ(scroller.GetPosition(), 0);
    ASSERT_TRUE(Eventually([&] { return scroller.GetPosition() >= 3; }));
    const int held = scroller.GetPosition();
    QTest::mouseRelease(&scroller, Qt::LeftButton, {}, {122, 10});
    QTest::qWait(2 * scroller.RepeatSpeed);
    EXPECT_EQ(scroller.GetPosition(), std::min(held + 1, 100));
}

TEST_F(Scroller, DraggingMapsTheThumbToTheRange) {
    scroller.SetKind(TKrevScroller::tbVertical);
    scroller.resize(21, 130);
    scroller.SetMin(-50);
    scroller.SetPosition(100);
    QTest::mousePress(&scroller, Qt::LeftButton, {}, {10, 100});
    for (const int y : {90, 90, -300, 300}) DragMouseTo(scroller, {10, y});
    QTest::mouseRelease(&scroller, Qt::LeftButton);
    EXPECT_THAT(reports, ElementsAre(80, 80, -50, 100));
}

class Splitter : public testing::Test {
protected:
    void SetUp() override {
        auto* row = new QHBoxLayout(&form);
        row->setContentsMargins({});
        row->setSpacing(0);
        panel.setFixedWidth(120);
        for (QWidget* part : std::initializer_list<QWidget*>{&panel, &splitter, &rest}) row->addWidget(part);
        splitter.OnMoved = [this] { ++moves; };
        form.resize(400, 200);
        form.show();
    }

    void ClickHandle() { QTest::mouseClick(&splitter, Qt::LeftButton, {}, splitter.HandleRect().center()); }
    void DragBy(int distance) {
        QTest::mousePress(&splitter, Qt::LeftButton, {}, {3, 10});
        if (distance != 0) DragMouseTo(splitter, {3 + distance, 10});
        QTest::mouseRelease(&splitter, Qt::LeftButton, {}, {3 + distance, 10});
    }

    QWidget form, panel, rest;
    TClickSplitter splitter;
    int moves = 0;
};

TEST_F(Splitter, TheHandleCollapsesAndRestoresUnasked) {
    splitter.OnCanResize = [](int&, bool& accept) { accept = false; };
    ClickHandle();
    EXPECT_EQ(panel.width(), 0);
    EXPECT_EQ(splitter.x(), 0);
    EXPECT_EQ(splitter.GetArrow(), Qt::RightArrow);
    EXPECT_EQ(moves, 2);

    DragBy(0);
    DragBy(50);
    EXPECT_EQ(panel.width(), 0) << "only an accepted size opens the panel";
    ClickHandle();
    EXPECT_EQ(panel.width(), 120);
    EXPECT_EQ(splitter.GetArrow(), Qt::LeftArrow);
}

TEST_F(Splitter, DragsLeaveMinSizeOnBothSides) {
    DragBy(1000);
    EXPECT_EQ(panel.width(), 400 - 30 - 7);
    ClickHandle();
    DragBy(10);
    EXPECT_EQ(panel.width(), 30);
    EXPECT_EQ(splitter.GetArrow(), Qt::LeftArrow);

    rest.setFixedWidth(363);
    panel.setMaximumWidth(QWIDGETSIZE_MAX);
    splitter.SetAlign(TClickSplitter::alRight);
    splitter.Loaded();
    DragBy(63);
    EXPECT_EQ(rest.width(), 300);
}

TEST_F(Splitter, EscapeCancelsADrag) {
    QTest::mousePress(&splitter, Qt::LeftButton, {}, {3, 10});
    DragMouseTo(splitter, {60, 10});
    QTest::keyClick(&rest, Qt::Key_Escape);
    QTest::mouseRelease(&splitter, Qt::LeftButton, {}, {60, 10});
    EXPECT_EQ(panel.width(), 120);
    EXPECT_EQ(moves, 1);
}

TEST_F(Splitter, RefusesImpossibleShapes) {
    using testing::StrEq, testing::ThrowsMessage;
    EXPECT_THAT([&] { splitter.SetAlign(TClickSplitter::alClient); },
                ThrowsMessage<Exception>(StrEq("Value not allowed for TClickSplitter component.")));
    EXPECT_THAT([&] { splitter.SetWidth(6); },
                ThrowsMessage<Exception>(StrEq("Min. width for a handled TClickSplitter component is 7")));
}

}  // namespace
}  // namespace qm
