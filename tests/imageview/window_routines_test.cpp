#include "imageview/windows/window_routines.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>

#include "imagecore/library/settings.h"
#include "imageview/scrolling/scroll_bars.h"
#include "platform/desktop/desktop.h"
#include "platform/scoped.h"

namespace qm {
namespace {

TEST(WindowRoutines, ADialogSitsAThirdFromTheTopUnlessTheHookDecides) {
    QWidget dialog;
    dialog.resize(400, 300);
    IEPlaceWindowOnMonitor(dialog);
    const QSize monitor = QApplication::primaryScreen()->size();
    EXPECT_EQ(dialog.pos(), QPoint((monitor.width() - 400) / 2, (monitor.height() - 300) / 3));

    const ScopedValue hook(IEPlaceWindowHook, [](QWidget& window) { window.move(1, 2); });
    IEPlaceWindowOnMonitor(dialog);
    EXPECT_EQ(dialog.pos(), QPoint(1, 2));
}

TEST(WindowRoutines, FindsTheOwnersWindowOnceItExists) {
    QWidget window;
    QWidget panel(&window);
    const QObject component(&panel);
    EXPECT_EQ(IEFindOwnerWindowHandle(&component), nullptr);
    const WId id = window.winId();
    EXPECT_EQ(IEFindOwnerWindowHandle(&component), window.windowHandle()) << id;
    EXPECT_NE(window.windowHandle(), nullptr);
}

// The drag timer asks while the events of the release may still wait in the queue.
TEST(WindowRoutines, ThePrimaryButtonIsAsHeldNowNotAsTheLastEventSaid) {
    ASSERT_NE(Desktop::Get(), nullptr) << "run this on the virtual desktop";
    const auto xdotool = [](const char* action) { return QProcess::execute("xdotool", {action, "1"}); };
    ASSERT_EQ(xdotool("mousedown"), 0);
    EXPECT_TRUE(IEIsPrimaryButtonDown());
    ASSERT_EQ(xdotool("mouseup"), 0);
    EXPECT_FALSE(IEIsPrimaryButtonDown());
}

TEST(ScrollBars, TheLastPositionShowsTheLastPage) {
    QAbstractScrollArea area;
    QScrollBar& bar = *area.verticalScrollBar();
    const QSignalSpy moves(&bar, &QScrollBar::valueChanged);
    IESetScrollBarInfo(bar, 0, 999, 100, 5000);
    EXPECT_EQ(bar.value(), 900);
    IESetScrollBarRange(bar, 0, 50);
    EXPECT_EQ(bar.maximum(), 0);
    EXPECT_TRUE(moves.isEmpty());
    IEShowScrollBar(bar, true);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

}  // namespace
}  // namespace qm
