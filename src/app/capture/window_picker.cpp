#include "app/capture/window_picker.h"

#include <QWidget>

#include "platform/waiting.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

constexpr int kFrameThickness = 3;
constexpr QRgb kFrameColor = qRgb(0, 255, 0);
constexpr auto kTrackInterval = 10ms;
constexpr auto kPatience = 1000ms;

}  // namespace

WindowPicker::WindowPicker(Desktop& desktop, ControlKind kind) : desktop_(desktop), kind_(kind) {
    controlCaptureTimer_.setInterval(kTrackInterval);
    controlCaptureTimer_.callOnTimeout([this] { ControlCaptureTimerTimer(); });
}

WindowPicker::~WindowPicker() {
    desktop_.HideOutline();
}

std::optional<PickedControl> WindowPicker::Pick(QWidget& ownWindow) {
    if (!BeginControlPick()) return std::nullopt;
    ownWindow.hide();
    WaitUntil([&] { return !desktop_.IsOnScreen(ownWindow.winId()); }, kPatience);

    controlCaptureTimer_.start();
    picking_.exec();
    const bool clicked = grab_->GetLeftPress().has_value();  // else the program is ending
    EndControlPick();
    if (!clicked || !pickedWindow_) return std::nullopt;
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a window is picked at a point.
    return PickedControl{*pickedWindow_, *lastPoint_};
}

bool WindowPicker::BeginControlPick() {
    pickedWindow_.reset();
    lastPoint_.reset();
    // A menu that has just closed may still hold the mouse.
    return WaitUntil([&] { return (grab_ = desktop_.GrabPointer()) != nullptr; }, kPatience);
}

void WindowPicker::ControlCaptureTimerTimer() {
    const auto press = grab_->GetLeftPress();
    TrackWindowUnderCursor(press.value_or(desktop_.GetPointerPosition()));
    if (press) picking_.quit();
}

// A look-up asks another program, so it is made only when the pointer has moved.
void WindowPicker::TrackWindowUnderCursor(QPoint point) {
    if (std::exchange(lastPoint_, point) == point) return;
    const auto candidate = desktop_.GetControlAt(point, kind_);
    if (!candidate || candidate == pickedWindow_) return;
    pickedWindow_ = candidate;
    desktop_.ShowOutline(candidate->Bounds, kFrameThickness, kFrameColor);
}

void WindowPicker::EndControlPick() {
    controlCaptureTimer_.stop();
    desktop_.HideOutline();
    WaitUntil([&] { return !grab_->IsLeftDown(); }, kPatience);
    if (pickedWindow_) desktop_.WaitForProgram(pickedWindow_->Window);
}

}  // namespace qm
