// The user's options, with their defaults, and the file "settings.dat" that keeps them.
#pragma once

#include <QString>
#include <array>

#include "app/capture/capture_mode.h"
#include "platform/http/transfer_options.h"

namespace qm {

struct UploadSettings {
    static constexpr std::array kFileTypes{".jpg", ".png", ".gif"};

    QString UserName;
    QString Password;  // in the clear here, enciphered in the file
    int FileType = 1;  // an index into kFileTypes, or out of range
    QString DefaultFileName = "Screenshot";

    // The dialog has no controls for these; they are set in the file.
    QString ApiAddress;                                               // "PBApiAddress"
    QString SignUpAddress;                                            // "PBSignUpAddress"
    QString ConsumerKey = "631704928";                                // "PBConsumerKey"
    QString ConsumerSigningKey = "c07d93a1e85b4f26d0e2a7b9f4c1836e";  // "PBConsumerSigningKey"
    int Deadline = int{kDefaultTransferDeadline.count()};             // "PBDeadline": seconds for each request

    friend bool operator==(const UploadSettings&, const UploadSettings&) = default;
};

struct Settings {
    static std::array<QString, kCaptureHotKeyCount> DefaultHotKeys() {
        std::array<QString, kCaptureHotKeyCount> keys;
        for (const CaptureModeDesign& design : kCaptureModes) keys[design.Mode] = design.DefaultHotKey;
        return keys;
    }

    // By TCaptureMode.
    std::array<QString, kCaptureHotKeyCount> HotKeys = DefaultHotKeys();

    bool DisplayZoomPanel = true;
    bool DrawZoomAreaRectangle = true;
    bool DrawGuideLines = true;
    bool CaptureMouseCursor = true;
    bool ShutterSound = true;

    bool ZoomFilter = true;
    bool ObjectAntialiasing = true;
    bool SelectionModeAfterNewObject = true;

    bool StartAutomatically = false;  // not in the file: whether there is an autostart entry
    bool SaveAntialiasedImages = true;
    bool ShowTrayIcon = true;
    bool StartMinimized = false;
    bool FitBeforeSave = true;

    UploadSettings Upload;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// Beside the executable if the file is there, which makes a portable copy; else in the user's configuration folder.
QString SettingsFilePath();

// What cannot be read has its default.
Settings LoadSettings();
// Throws EStreamError, whose message names the file and the reason.
void SaveSettings(const Settings& settings);

}  // namespace qm
