#include "app/editor/commands/share_commands.h"

#include "app/windows/message_boxes.h"
#include "platform/shell.h"

namespace qm {
namespace {

constexpr int kBalloonSeconds = 10;

// The settings file may have been edited by hand.
QString UploadFileName(const UploadSettings& upload) {
    const UploadSettings defaults;
    const bool leavesFolder = upload.DefaultFileName.contains('/') || upload.DefaultFileName.contains('\\');
    const bool isKnownType = upload.FileType >= 0 && upload.FileType < std::ssize(UploadSettings::kFileTypes);
    return (leavesFolder ? defaults : upload).DefaultFileName +
           UploadSettings::kFileTypes[(isKnownType ? upload : defaults).FileType];
}

}  // namespace

ShareCommands::ShareCommands(Editor& editor, OutputCommands& outputs, SettingsController& settings,
                             TShellTrayIcon& trayIcon)
    : editor_(editor),
      outputs_(outputs),
      settings_(settings.Get()),
      trayIcon_(trayIcon),
      uploadJob_(editor.Window, settings) {
    uploadJob_.FDeleteFileWhenDone = true;
    uploadJob_.FOnDone = [this] { ShowUploadDoneBalloon(); };
    trayIcon.OnBalloonHintClick = [this] { TrayIconBalloonHintClick(); };
    settings.OnSignUp = [this] { uploadJob_.OpenSignUpPage(); };
    UpdateUploadCaption();
}

void ShareCommands::actUploadToPBExecute() {
    if (!uploadJob_.IsIdle()) return ShowMessage(&editor_.Window, "An upload is already in progress!");
    const QString path = files_.NewPath(UploadFileName(settings_.Upload));
    if (outputs_.SaveComposedPicture(path)) uploadJob_.StartUpload(path);
}

void ShareCommands::UpdateUploadCaption() {
    editor_.Actions.Upload.setText("Upload To " + uploadJob_.GetServiceName());
}

void ShareCommands::ShowUploadDoneBalloon() {
    const QString text = uploadJob_.GetResultUrl() +
                         "\n\nUpload complete! Click here to open the url in your web browser\n"
                         "The URL is copied in your clipboard too!";
    trayIcon_.ShowBalloonHint("Upload to " + uploadJob_.GetServiceName(), text, bitInfo, kBalloonSeconds);
}

// The address is the server's word, and must not choose a local file or another program.
void ShareCommands::TrayIconBalloonHintClick() const {
    const QUrl address(uploadJob_.GetResultUrl());
    if (address.scheme() == "http" || address.scheme() == "https") ShellOpen(address);
}

}  // namespace qm
