// The settings in effect, and the ways they change: the dialog, and the include-cursor command.
#pragma once

#include <QPointer>
#include <functional>

#include "app/settings/settings.h"

class QWidget;

namespace qm {

class TSettingsForm;

class SettingsController {
public:
    // Loads the settings.
    SettingsController();

    // The reference stays valid, and follows every change.
    const Settings& Get() const { return settings_; }

    // Both are modal. The dialog is made at first use and belongs to `owner`, which must be the same each time.
    void ShowDialog(QWidget& owner);
    void ShowUploadPage(QWidget& owner);

    // Saves at once; throws EStreamError when the file cannot be written, which the event loop shows.
    void SetCaptureMouseCursor(bool capture);

    std::function<void()> OnDialogShow;
    // After OK, Apply and Cancel.
    std::function<void()> OnApply;
    std::function<void()> OnSignUp;

private:
    TSettingsForm& Dialog(QWidget& owner);
    bool Save(const Settings& values);
    void Apply();

    Settings settings_;
    QPointer<TSettingsForm> dialog_;
};

}  // namespace qm
