#include "dialogs/file/common_dialog.h"

#include <QApplication>
#include <QMessageBox>

#include "imageview/view/view_events.h"
#include "imageview/windows/window_routines.h"
#include "platform/scoped.h"

namespace qm {

QWidget* TIECommonDialog::GetOwnerWindow() const {
    return owner_ ? owner_->window() : QApplication::activeWindow();
}

bool TIECommonDialog::RunPlatformDialog(QDialog& window) {
    const ScopedValue running(window_, &window);
    ReportingErrors([this] { DoShow(); });
    window.resize(window.size().expandedTo(window.sizeHint()));
    IEPlaceWindowOnMonitor(window);
    const bool confirmed = window.exec() == QDialog::Accepted;
    ReportingErrors([this] { DoClose(); });
    return confirmed;
}

void TIECommonDialog::DoShow() {
    Fire(OnShow);
}

void TIECommonDialog::DoClose() {
    Fire(OnClose);
}

bool TIECommonDialog::ShowHelp() const {
    if (HelpContext == 0 || !ApplicationHelp) return false;
    ApplicationHelp(HelpContext);
    return true;
}

void TIECommonDialog::ReportingErrors(const std::function<void()>& reaction) const {
    try {
        reaction();
    } catch (const std::exception& error) {
        QWidget* parent = window_ && window_->isVisible() ? window_ : GetOwnerWindow();
        QMessageBox::critical(parent, QApplication::applicationDisplayName(), QString::fromUtf8(error.what()));
    }
}

}  // namespace qm
