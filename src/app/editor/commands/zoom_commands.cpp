#include "app/editor/commands/zoom_commands.h"

#include <QLineEdit>
#include <algorithm>
#include <array>

#include "imagecore/encoding/text_conversions.h"

namespace qm {
namespace {

constexpr std::array kSteps{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};

// Of what can be typed.
constexpr double kLeastZoom = 1;
constexpr double kMostZoom = 10'000;

}  // namespace

ZoomCommands::ZoomCommands(Editor& editor) : editor_(editor), view_(editor.LumivexVect), box_(*editor.Bars.ComboZoom) {
    for (const int step : kSteps) box_.addItem(QString::number(step));
    connect(box_.lineEdit(), &QLineEdit::textEdited, this, &ZoomCommands::ComboZoomChange);
    connect(box_.lineEdit(), &QLineEdit::returnPressed, this, &ZoomCommands::LeaveBox);
    connect(&box_, &QComboBox::activated, this, [this](int index) {
        SetZoom(kSteps[index]);
        view_.setFocus();
    });
    view_.OnZoomIn = view_.OnZoomOut = [this](double& newZoom) { ShowZoom(newZoom); };
    ShowZoom(view_.GetZoom());
}

void ZoomCommands::mnZoomInClick() {
    const auto next = std::ranges::upper_bound(kSteps, view_.GetZoom());
    if (next != kSteps.end()) SetZoom(*next);
}

void ZoomCommands::mnZoomOutClick() {
    const auto next = std::ranges::lower_bound(kSteps, view_.GetZoom());
    if (next != kSteps.begin()) SetZoom(*std::prev(next));
}

void ZoomCommands::mnZoomFitClick() {
    view_.Fit();
    ShowZoom(view_.GetZoom());
}

void ZoomCommands::SetZoom(double percent) {
    view_.SetZoom(percent);
    ShowZoom(view_.GetZoom());
}

// The text is left alone while it is typed.
void ZoomCommands::ComboZoomChange(const QString& text) {
    const double percent = IEStrToFloatDef(text, 0);
    if (!(percent >= kLeastZoom && percent <= kMostZoom)) return;  // NOLINT(readability-simplify-boolean-expr): NaN too
    view_.SetZoom(percent);
    ShowZoomInStatusBar(view_.GetZoom());
}

void ZoomCommands::LeaveBox() {
    ShowZoom(view_.GetZoom());
    view_.setFocus();
}

void ZoomCommands::ShowZoom(double percent) {
    const QString text = IEFloatToStrDot(percent);
    box_.setCurrentIndex(box_.findText(text));
    box_.setEditText(text);
    box_.lineEdit()->setCursorPosition(0);  // of many decimals, the last are the ones to hide
    ShowZoomInStatusBar(percent);
}

void ZoomCommands::ShowZoomInStatusBar(double percent) {
    editor_.SetStatusText(StatusPanel::Zoom, QString::asprintf("%.0f%%", percent));
}

}  // namespace qm
