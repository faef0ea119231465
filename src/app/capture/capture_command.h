// The capture command: the selected mode, its actions, and the road from the screen to a new layer of the editor.
#pragma once

#include <QObject>
#include <array>
#include <memory>

#include "app/capture/capture_host.h"
#include "app/capture/capture_mode.h"
#include "app/settings/settings_controller.h"
#include "components/sound/wave_player.h"

class QAction;
class QMenu;

namespace qm {

class TCaptureForm;

// The constructor does not call the host, so this can be a member of the window that is the host.
class CaptureCommand : public QObject {
public:
    CaptureCommand(CaptureHost& host, SettingsController& settings);
    ~CaptureCommand() override;

    // cmRepeat gives "Perform Selected Capture"; the others only select their mode.
    QAction& GetAction(TCaptureMode mode) const { return *actions_[mode]; }
    // The items of a "Capture" menu; the editor's ends with "Include Mouse Cursor", the tray's does not.
    void FillEditorMenu(QMenu& menu);
    void FillTrayMenu(QMenu& menu);

    // Also moves the check mark. It starts on cmRectangle.
    void SetCaptureMode(TCaptureMode mode);

    // Both do nothing while a capture is running.
    void WMHotKey(TCaptureMode id);
    void PerformCapture();

private:
    TCaptureForm& Overlay();
    void actCaptureRepeatLastCaptureExecute();
    void CaptureRectangle();
    void CaptureDirectly();
    void CaptureColor();
    void PlayShutterSound() const;

    CaptureHost& host_;
    SettingsController& settings_;
    std::array<QAction*, kCaptureHotKeyCount> actions_{};
    QAction* actCaptureMouseCursor_;
    std::unique_ptr<TCaptureForm> overlay_;
    TPlayerWave playerWave_{.WaveName = "camera.wav", .Async = true};
    TCaptureMode captureMode_ = cmRectangle;
    bool capturing_ = false;
};

}  // namespace qm
