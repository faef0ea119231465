// The seven ways to capture, and everything the program calls each of them: one row a mode.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace qm {

// The numbers are also the ids of the global hot keys.
enum TCaptureMode : std::uint8_t {
    cmRepeat,  // only as a hot key's id: capture in the mode that is selected
    cmFullScreen,
    cmActiveWindow,
    cmActiveWindowClient,
    cmRectangle,
    cmControl,
    cmScrollingWindow,
    cmColor,
};

inline constexpr int kCaptureHotKeyCount = cmColor + 1;

struct CaptureModeDesign {
    TCaptureMode Mode;
    // The editor's action and its menu item.
    const char* ActionName;
    const char* Caption;
    // The hot key: its value under "Keyboard" in the settings file, its default, and its edit in the settings dialog.
    const char* SettingsKey;
    const char* DefaultHotKey;
    const char* EditName;
    const char* EditLabel;
};

// By TCaptureMode.
inline constexpr std::array<CaptureModeDesign, kCaptureHotKeyCount> kCaptureModes{{
    {cmRepeat, "actCaptureRepeatLastCapture", "Perform Selected Capture", "RepeatLastCapture", "Ctrl+F10",
     "edHKRepeatLastCapture", "Repeat last capture action"},
    {cmFullScreen, "actCaptureFullScreen", "Full Screen", "CaptureFullScreen", "Ctrl+F12", "edHKCaptureFullScreen",
     "Capture full screen"},
    {cmActiveWindow, "actCaptureActiveWindow", "Active Window", "CaptureWindow", "Ctrl+W", "edHKCaptureWindow",
     "Capture window"},
    {cmActiveWindowClient, "actCaptureActiveWindowClientArea", "Active Window Without Borders",
     "CaptureWindowClientArea", "Ctrl+Shift+W", "edHKCaptureWindowClientArea", "Capture window without borders"},
    {cmRectangle, "actCaptureRectangle", "Rectangle", "CaptureRectangle", "Ctrl+F11", "edHKCaptureRectangle",
     "Capture rectangle"},
    {cmControl, "actCaptureControl", "Control or Window", "CaptureControl", "Ctrl+F9", "edHKCaptureControl",
     "Capture control or window"},
    {cmScrollingWindow, "actCaptureScrollingWindow", "Scrolling Window", "CaptureScrollingWindow", "Alt+W",
     "edHKCaptureScrollingWindow", "Capture scrolling window"},
    {cmColor, "actCaptureColor", "Capture Color", "CaptureColor", "Ctrl+F8", "edHKCaptureColor", "Capture color"},
}};

// The capture menus list the modes in this order, the settings dialog top to bottom in the next, and the settings file
// in the last: files written before hold them so, with the rectangle ahead of the full screen.
inline constexpr std::array<TCaptureMode, kCaptureHotKeyCount> kCaptureMenuOrder{
    cmRepeat, cmFullScreen, cmActiveWindow, cmActiveWindowClient, cmScrollingWindow, cmRectangle, cmControl, cmColor};
inline constexpr std::array<TCaptureMode, kCaptureHotKeyCount> kHotKeySettingsOrder{
    cmRepeat, cmActiveWindow, cmActiveWindowClient, cmScrollingWindow, cmFullScreen, cmRectangle, cmControl, cmColor};
inline constexpr std::array<TCaptureMode, kCaptureHotKeyCount> kHotKeyFileOrder{
    cmRepeat, cmActiveWindow, cmActiveWindowClient, cmScrollingWindow, cmRectangle, cmFullScreen, cmControl, cmColor};

namespace capture_mode_checks {

// A row left out, or put in the wrong place, fails to compile here.
constexpr bool RowsAreComplete() {
    for (int index = 0; index < kCaptureHotKeyCount; ++index) {
        const CaptureModeDesign& row = kCaptureModes[index];
        if (row.Mode != index) return false;
        for (const char* text :
             {row.ActionName, row.Caption, row.SettingsKey, row.DefaultHotKey, row.EditName, row.EditLabel}) {
            if (text == nullptr || std::string_view(text).empty()) return false;
        }
    }
    return true;
}

constexpr bool IsEveryModeOnce(const std::array<TCaptureMode, kCaptureHotKeyCount>& order) {
    for (int mode = 0; mode < kCaptureHotKeyCount; ++mode) {
        if (std::ranges::count(order, mode) != 1) return false;
    }
    return true;
}

// Two modes with one hot key, one key in the file or one control would take each other's place.
constexpr bool AreTheModesApart(const char* CaptureModeDesign::*field) {
    for (int mode = 0; mode < kCaptureHotKeyCount; ++mode) {
        for (int other = mode + 1; other < kCaptureHotKeyCount; ++other) {
            if (std::string_view(kCaptureModes[mode].*field) == kCaptureModes[other].*field) return false;
        }
    }
    return true;
}

static_assert(RowsAreComplete(), "every capture mode needs its row in kCaptureModes, in the order of TCaptureMode");
static_assert(AreTheModesApart(&CaptureModeDesign::DefaultHotKey) &&
                  AreTheModesApart(&CaptureModeDesign::SettingsKey) &&
                  AreTheModesApart(&CaptureModeDesign::ActionName) && AreTheModesApart(&CaptureModeDesign::EditName),
              "no two capture modes share a default hot key, a settings key, an action or an edit");
static_assert(IsEveryModeOnce(kCaptureMenuOrder) && IsEveryModeOnce(kHotKeySettingsOrder) &&
                  IsEveryModeOnce(kHotKeyFileOrder),
              "every capture mode appears once in each order");

}  // namespace capture_mode_checks

}  // namespace qm
