// Where our windows appear: in front, over one another, and where they were last time.
#pragma once

#include <QString>

class QWidget;

namespace qm {

// Shows the window, also from the tray or the taskbar, and gives it the focus. Gives up after a second.
void BringToForeground(QWidget& form);

// Keeps the form on the reference's screen.
void CenterOverForm(const QWidget& reference, QWidget& form);

// The registry value is named after the form's object name and holds pixels of the screen, so that the window comes
// back in the same place at another scale of the desktop. Without a stored value the form stays where it is.
void LoadFormPosition(QWidget& form, const QString& keyPath);
void SaveFormPosition(const QWidget& form, const QString& keyPath);

}  // namespace qm
