#include "app/editor/dialogs/mail_to_form.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>

#include "app/editor/dialogs/dialog_buttons.h"
#include "app/product/valid_name.h"
#include "app/windows/message_boxes.h"
#include "app/windows/placement.h"
#include "dialogs/file/file_filter.h"

namespace qm {

TMailToForm::TMailToForm(const QString& filter, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Send picture by email");
    for (const auto& [description, mask] : SplitFilter(filter)) {
        comboType->addItem(description);
        TypeMasks.append(mask);
    }
    comboType->setMaxVisibleItems(comboType->count());
    edFileName->installEventFilter(this);

    // Cancel leaves the focus where it is, so that a bad name never stands in its way.
    QDialogButtonBox* buttons = MakeDialogButtons(*this, "O&k", "&Cancel");
    for (QAbstractButton* button : buttons->buttons()) button->setFocusPolicy(Qt::TabFocus);

    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow("&Send as:", comboType);
    form->addRow("&File name", edFileName);
    form->addRow(QString(), new QLabel("(without path and extension)"));
    form->addRow(buttons);
}

QString TMailToForm::GetAttachmentName() const {
    return edFileName->text() + FirstPatternExtension(TypeMasks.value(comboType->currentIndex()));
}

bool TMailToForm::Execute() {
    if (parentWidget()) CenterOverForm(*parentWidget(), *this);
    return exec() == Accepted;
}

void TMailToForm::accept() {
    if (CheckFileName()) QDialog::accept();
}

// The message has to wait until the focus has arrived at the next control.
bool TMailToForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edFileName && event->type() == QEvent::FocusOut && focusWidget() != edFileName) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) CheckFileName();
        });
    }
    return QDialog::eventFilter(watched, event);
}

bool TMailToForm::CheckFileName() {
    if (IsValidName(edFileName->text())) return true;
    ShowMessage(this, "Invalid file name! Please correct!");
    edFileName->setFocus();
    return false;
}

}  // namespace qm
