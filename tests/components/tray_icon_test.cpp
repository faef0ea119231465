#include "components/tray/tray_icon.h"

#include <gmock/gmock.h>

#include "components/widget_driving.h"
#include "platform/scoped.h"

namespace qm {
namespace {

using namespace test;
using enum TrayMessage;

class TrayIcon : public testing::Test {
protected:
    TrayIcon() {
        tray.OnClick = [this] { log += "click "; };
        tray.OnMouseUp = [this](auto...) { log += "up "; };
    }

    void Send(std::initializer_list<TrayMessage> messages) {
        for (const TrayMessage message : messages) tray.Dispatch(message);
    }

    QWidget form;
    TShellTrayIcon tray{&form};
    QString log;
};

TEST_F(TrayIcon, AClickWaitsOnlyWhenADoubleClickIsWanted) {
    Send({LeftDown, LeftUp});
    EXPECT_EQ(std::exchange(log, {}), "click up ");

    const ScopeExit restore(
        [interval = QApplication::doubleClickInterval()] { QApplication::setDoubleClickInterval(interval); });
    QApplication::setDoubleClickInterval(5);
    tray.OnDblClick = [this] { log += "double "; };
    Send({LeftDown, LeftUp});
    ASSERT_TRUE(Eventually([&] { return log.contains("click"); }));
    EXPECT_EQ(std::exchange(log, {}), "up click ");

    QMenu menu;
    menu.setDefaultAction(menu.addAction("Show", [this] { log += "default "; }));
    tray.SetPopupMenu(&menu);
    Send({LeftDown, LeftUp, LeftDoubleClick, LeftUp});
    QTest::qWait(50);
    EXPECT_EQ(log, "up double default up ");
}

TEST_F(TrayIcon, DisabledItStillReportsBalloons) {
    tray.Enabled = false;
    tray.OnBalloonHintClick = [this] { log += "balloon "; };
    Send({LeftDown, LeftUp, BalloonClick});
    EXPECT_EQ(log, "balloon ");
}

TEST_F(TrayIcon, CyclesThroughItsList) {
    std::vector<int> next;
    tray.OnCycle = [&](int index) { next.push_back(index); };
    tray.SetIconList(QList<QIcon>(3));
    tray.SetIconIndex(7);
    EXPECT_EQ(tray.GetIconIndex(), 2);
    tray.SetCycleIcons(true);
    QTest::qWait(10);
    EXPECT_TRUE(next.empty());
    tray.SetCycleInterval(1);
    ASSERT_TRUE(Eventually([&] { return next.size() >= 4; }));
    next.resize(4);
    EXPECT_THAT(next, testing::ElementsAre(1, 2, 0, 1));
}

TEST_F(TrayIcon, CutsItsHint) {
    tray.SetHint(QString(200, 'x'));
    EXPECT_EQ(tray.GetShownHint().size(), 127);
    tray.SetShowHint(false);
    EXPECT_EQ(tray.GetShownHint(), "");
}

TEST_F(TrayIcon, WithoutATrayTheFormIsNeverHidden) {
    ASSERT_FALSE(TShellTrayIcon::IsTrayAvailable());
    tray.OnStartup = [](bool& showMainForm) { showMainForm = false; };
    EXPECT_TRUE(tray.Loaded());
    tray.ShowMainForm();
    tray.HideMainForm();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(tray.ShowBalloonHint("Title", "Text", bitInfo, 10));
}

}  // namespace
}  // namespace qm
