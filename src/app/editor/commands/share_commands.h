// The document as one flat picture that leaves the machine: mailed or uploaded.
#pragma once

#include "app/editor/commands/output_commands.h"
#include "app/sharing/outgoing_files.h"
#include "app/sharing/upload_job.h"
#include "components/tray/tray_icon.h"

namespace qm {

class TMailToForm;

class ShareCommands {
public:
    // Also answers the settings dialog's sign-up button and the clicks on the tray's balloon.
    ShareCommands(Editor& editor, OutputCommands& outputs, SettingsController& settings, TShellTrayIcon& trayIcon);

    void actSendByEmailExecute(TMailToForm& dialog);

    void actUploadToPBExecute();
    void CancelUpload() { uploadJob_.CancelUpload(); }
    // The command is named after the service in the settings.
    void UpdateUploadCaption();

private:
    void ShowUploadDoneBalloon();
    void TrayIconBalloonHintClick() const;

    Editor& editor_;
    OutputCommands& outputs_;
    const Settings& settings_;
    TShellTrayIcon& trayIcon_;
    OutgoingFiles files_;
    TUploadThread uploadJob_;
};

}  // namespace qm
