// One run of the program: the settings, the editor and the hot keys, wired together, from start-up to shut-down.
#pragma once

#include <QStringList>

#include "app/editor/main_form.h"
#include "app/hotkeys/capture_hot_keys.h"
#include "app/settings/settings_controller.h"
#include "platform/desktop/single_instance.h"

namespace qm {

class Session {
public:
    Session(Desktop& desktop, SingleInstance& instance);
    ~Session();

    // Returns the exit status, once the editor has been closed.
    int Run(const QStringList& arguments);

private:
    void ApplySettings();
    bool StartsInTray() const;

    SingleInstance& instance_;
    SettingsController settings_;
    TMainForm mainForm_{settings_};
    CaptureHotKeys hotKeys_;
};

}  // namespace qm
