#include "imageview/windows/window_routines.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include "imagecore/library/settings.h"
#include "platform/desktop/desktop.h"

namespace qm {
namespace {

QScreen* CurrentMonitor() {
    if (const QWidget* active = QApplication::activeWindow()) return active->screen();
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<const QMainWindow*>(window)) return window->screen();
    }
    return QApplication::primaryScreen();
}

}  // namespace

void IEPlaceWindowOnMonitor(QWidget& window) {
    if (IEPlaceWindowHook) return IEPlaceWindowHook(window);
    const QRect monitor = CurrentMonitor()->geometry();
    const QSize free = monitor.size() - window.frameSize();
    window.move(monitor.topLeft() + QPoint(free.width() / 2, free.height() / 3));
}

QWindow* IEFindOwnerWindowHandle(const QObject* component) {
    for (; component; component = component->parent()) {
        if (const auto* widget = qobject_cast<const QWidget*>(component)) return widget->window()->windowHandle();
    }
    return nullptr;
}

bool IEIsPrimaryButtonDown() {
    if (Desktop* desktop = Desktop::Get()) return desktop->IsPrimaryButtonDown();
    // Without a desktop to ask, the last event that Qt processed is all there is.
    return QApplication::mouseButtons().testFlag(Qt::LeftButton);
}

}  // namespace qm
