#include "app/hotkeys/capture_hot_keys.h"

#include <QAction>
#include <QApplication>

#include "app/hotkeys/shortcut.h"
#include "app/windows/message_boxes.h"

namespace qm {

CaptureHotKeys::CaptureHotKeys(std::unique_ptr<HotKeys> keys, CaptureCommand& command)
    : keys_(std::move(keys)), command_(command) {
    keys_->OnPressed = [this](int id) { command_.WMHotKey(static_cast<TCaptureMode>(id)); };
}

void CaptureHotKeys::RegisterCaptureHotKeys(const Settings& settings) {
    UnregisterCaptureHotKeys();
    QStringList refused;
    for (int id = 0; id < kCaptureHotKeyCount; ++id) {
        const TShortCut shortCut = TextToShortCut(settings.HotKeys[id]);
        command_.GetAction(static_cast<TCaptureMode>(id)).setShortcut(ToKeySequence(shortCut));
        if (shortCut == 0) continue;
        if (!keys_->Register(id, ShiftStateToHotKeyModifiers(ShiftStateOf(shortCut)), KeyOf(shortCut))) {
            refused << settings.HotKeys[id];
        }
    }
    for (const QString& text : refused) {
        ShowMessage(QApplication::activeWindow(), "Unable to assign shortcut: " + text +
                                                      "\n\rThe shortcut may be in use by other application."
                                                      "\n\rPlease try a different key combination.");
    }
}

void CaptureHotKeys::UnregisterCaptureHotKeys() {
    for (int id = 0; id < kCaptureHotKeyCount; ++id) keys_->Unregister(id);
}

}  // namespace qm
