// What the views and the dialogs ask of the application's windows.
#pragma once

class QObject;
class QWidget;
class QWindow;

namespace qm {

// Centres a window on the monitor that the user works on, with a third of the free height above it.
// IEPlaceWindowHook, when set, decides instead.
void IEPlaceWindowOnMonitor(QWidget& window);

// The window that shows the first widget among `component` and its owners; null while that has none.
QWindow* IEFindOwnerWindowHandle(const QObject* component);

// The left button, or the right one when the user has swapped them.
bool IEIsPrimaryButtonDown();

}  // namespace qm
