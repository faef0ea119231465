// The program's questions and messages. Their texts are plain, whatever a file name in them looks like.
#pragma once

#include <QMessageBox>
#include <QString>

namespace qm {

// Closing the box answers Cancel, or No where there is no Cancel. Without a visible owner it is centred on the screen.
QMessageBox::StandardButton AskOwnerCentered(QWidget* owner, const QString& text, QMessageBox::Icon type,
                                             QMessageBox::StandardButtons buttons);

// A box with the program's name as its title and an OK button.
void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon type = QMessageBox::NoIcon);

}  // namespace qm
