#include "app/settings/settings_controller.h"

#include "app/settings/settings_form.h"
#include "app/windows/placement.h"

namespace qm {

SettingsController::SettingsController() : settings_(LoadSettings()) {}

void SettingsController::ShowDialog(QWidget& owner) {
    TSettingsForm& dialog = Dialog(owner);
    if (dialog.isVisible()) return BringToForeground(dialog);

    if (OnDialogShow) OnDialogShow();
    dialog.SetValues(settings_);
    CenterOverForm(owner, dialog);
    if (dialog.exec() == QDialog::Accepted) {
        settings_ = dialog.GetValues();
        SaveSettings(settings_);
    } else {
        settings_ = LoadSettings();
    }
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
    dialog_->OnApply = [this] {
        settings_ = dialog_->GetValues();
        SaveSettings(settings_);
        Apply();
    };
    dialog_->OnSignUp = [this] {
        if (OnSignUp) OnSignUp();
    };
    return *dialog_;
}

void SettingsController::Apply() {
    if (OnApply) OnApply();
}

}  // namespace qm
