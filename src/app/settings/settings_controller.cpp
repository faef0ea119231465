#include "app/settings/settings_controller.h"

#include "app/settings/settings_form.h"
#include "app/windows/message_boxes.h"
#include "app/windows/placement.h"
#include "platform/errors.h"

namespace qm {

SettingsController::SettingsController() : settings_(LoadSettings()) {}

void SettingsController::ShowDialog(QWidget& owner) {
    TSettingsForm& dialog = Dialog(owner);
    if (dialog.isVisible()) return BringToForeground(dialog);

    if (OnDialogShow) OnDialogShow();
    dialog.SetValues(settings_);
    CenterOverForm(owner, dialog);
    // OK has stored the values already.
    if (dialog.exec() != QDialog::Accepted) settings_ = LoadSettings();
    Apply();
}

void SettingsController::ShowUploadPage(QWidget& owner) {
    Dialog(owner).SelectUploadPage();
    ShowDialog(owner);
}

void SettingsController::SetCaptureMouseCursor(bool capture) {
    settings_.CaptureMouseCursor = capture;
    SaveSettings(settings_);
}

TSettingsForm& SettingsController::Dialog(QWidget& owner) {
    if (dialog_) return *dialog_;
    dialog_ = new TSettingsForm(&owner);
    dialog_->OnSave = [this] { return Save(dialog_->GetValues()); };
    dialog_->OnApply = [this] { Apply(); };
    dialog_->OnSignUp = [this] {
        if (OnSignUp) OnSignUp();
    };
    return *dialog_;
}

// The values take effect only once they are stored, so that the program and the file keep to the same ones.
bool SettingsController::Save(const Settings& values) {
    try {
        SaveSettings(values);
    } catch (const EStreamError& error) {
        ShowMessage(dialog_, error.Message());
        return false;
    }
    settings_ = values;
    return true;
}

void SettingsController::Apply() {
    if (OnApply) OnApply();
}

}  // namespace qm
