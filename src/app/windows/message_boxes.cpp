#include "app/windows/message_boxes.h"

#include "app/product/product.h"

namespace qm {
namespace {

QString TitleOf(QMessageBox::Icon type) {
    switch (type) {
        case QMessageBox::Information: return "Information";
        case QMessageBox::Warning: return "Warning";
        case QMessageBox::Critical: return "Error";
        case QMessageBox::Question: return "Confirm";
        default: return AppTitle;
    }
}

QMessageBox::StandardButton ShowBox(QWidget* owner, const QString& title, QString text, QMessageBox::Icon type,
                                    QMessageBox::StandardButtons buttons) {
    // Some window managers do not show the dialogs of a hidden window.
    QMessageBox box(type, title, {}, buttons, owner != nullptr && owner->isVisible() ? owner : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setText(text.remove('\r'));
    if (buttons.testFlag(QMessageBox::Yes)) box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    return box.clickedButton() != nullptr ? box.standardButton(box.clickedButton()) : QMessageBox::Cancel;
}

}  // namespace

QMessageBox::StandardButton AskOwnerCentered(QWidget* owner, const QString& text, QMessageBox::Icon type,
                                             QMessageBox::StandardButtons buttons) {
    return ShowBox(owner, TitleOf(type), text, type, buttons);
}

void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon type) {
    ShowBox(owner, AppTitle, text, type, QMessageBox::Ok);
}

}  // namespace qm
