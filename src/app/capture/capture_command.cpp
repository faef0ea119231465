#include "app/capture/capture_command.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "app/capture/capture_form.h"
#include "app/capture/screen_capturer.h"
#include "app/windows/message_boxes.h"
#include "app/windows/placement.h"
#include "imagecore/processing/lumivex_proc.h"
#include "platform/scoped.h"

namespace qm {
namespace {

struct ActionDesign {
    TCaptureMode Mode;
    const char* Name;
    const char* Caption;
};

// In the order of the menus.
constexpr std::array<ActionDesign, kCaptureHotKeyCount> kActions{{
    {cmRepeat, "actCaptureRepeatLastCapture", "Perform Selected Capture"},
    {cmFullScreen, "actCaptureFullScreen", "Full Screen"},
    {cmActiveWindow, "actCaptureActiveWindow", "Active Window"},
    {cmActiveWindowClient, "actCaptureActiveWindowClientArea", "Active Window Without Borders"},
    {cmScrollingWindow, "actCaptureScrollingWindow", "Scrolling Window"},
    {cmRectangle, "actCaptureRectangle", "Rectangle"},
    {cmControl, "actCaptureControl", "Control or Window"},
    {cmColor, "actCaptureColor", "Capture Color"},
}};

// The new layer becomes the current one.
TIEBitmap& AddLayerFrom(TLumivexView& view, const TIEBitmap& source, const QRect& area) {
    const int index = view.AddLayer();
    TIEBitmap& layer = *view.GetIEBitmap();
    try {
        layer.AllocateOrThrow(area.width(), area.height(), source.GetPixelFormat());
    } catch (const EOutOfMemory&) {
        view.RemoveLayer(index);
        throw;
    }
    source.CopyRectTo(layer, area.x(), area.y(), 0, 0, area.width(), area.height());
    return layer;
}

}  // namespace

CaptureCommand::CaptureCommand(CaptureHost& host, SettingsController& settings)
    : host_(host), settings_(settings), actCaptureMouseCursor_(new QAction("Include Mouse Cursor", this)) {
    auto* modes = new QActionGroup(this);
    for (const auto& [mode, name, caption] : kActions) {
        QAction* action = actions_[mode] = new QAction(caption, this);
        action->setObjectName(name);
        if (mode == cmRepeat) continue;
        action->setCheckable(true);
        modes->addAction(action);
        connect(action, &QAction::triggered, this, [this, selected = mode] { captureMode_ = selected; });
    }
    SetCaptureMode(cmRectangle);
    connect(actions_[cmRepeat], &QAction::triggered, this, &CaptureCommand::CaptureFromMenu, Qt::QueuedConnection);

    actCaptureMouseCursor_->setObjectName("actCaptureMouseCursor");
    actCaptureMouseCursor_->setCheckable(true);
    connect(actCaptureMouseCursor_, &QAction::triggered, this,
            [this](bool checked) { settings_.SetCaptureMouseCursor(checked); });
}

CaptureCommand::~CaptureCommand() = default;

void CaptureCommand::FillEditorMenu(QMenu& menu) {
    FillTrayMenu(menu);
    menu.addSeparator();
    menu.addAction(actCaptureMouseCursor_);
    connect(&menu, &QMenu::aboutToShow, this,
            [this] { actCaptureMouseCursor_->setChecked(settings_.Get().CaptureMouseCursor); });
}

void CaptureCommand::FillTrayMenu(QMenu& menu) {
    for (const ActionDesign& design : kActions) {
        menu.addAction(actions_[design.Mode]);
        if (design.Mode == cmRepeat) menu.addSeparator();
    }
}

void CaptureCommand::SetCaptureMode(TCaptureMode mode) {
    if (mode == cmRepeat) return;
    captureMode_ = mode;
    actions_[mode]->setChecked(true);
}

void CaptureCommand::HotKeyPressed(TCaptureMode id) {
    if (capturing_) return;
    SetCaptureMode(id);
    PerformCapture();
}

void CaptureCommand::PerformCapture() {
    if (capturing_) return;
    if (Desktop::Get() == nullptr) return ShowMessage(&host_.GetWindow(), Desktop::GetObstacle());
    const ScopedValue busy(capturing_, true);

    const TCaptureMode mode = captureMode_;
    const bool captured = mode == cmRectangle ? CaptureRectangle()
                          : mode == cmColor   ? CaptureColor()
                                              : CaptureDirectly();
    if (!captured) return;
    if (settings_.Get().ShutterSound) playerWave_.Play();
    if (mode != cmColor) FinishLayer();
    host_.UpdateEditState();
}

TCaptureForm& CaptureCommand::Overlay() {
    if (!overlay_) overlay_ = std::make_unique<TCaptureForm>(*Desktop::Get(), settings_.Get());
    return *overlay_;
}

// What the menu covered has to be painted again first.
void CaptureCommand::CaptureFromMenu() {
    if (Desktop* desktop = Desktop::Get()) desktop->GrabSettled(desktop->GetScreenRect());
    PerformCapture();
}

bool CaptureCommand::CaptureRectangle() {
    TCaptureForm& overlay = Overlay();
    if (!overlay.Execute(cmRectangle, settings_.Get().CaptureMouseCursor)) return false;
    BringToForeground(host_.GetWindow());
    TLumivexView& view = host_.GetView();
    view.GetProc().SaveUndo(ieusProject);
    AddLayerFrom(view, overlay.GetPicture(), overlay.GetSelectedArea());
    return true;
}

bool CaptureCommand::CaptureDirectly() {
    TIEBitmap picture;
    ScreenCapturer capturer(*Desktop::Get(), picture);
    if (!capturer.CaptureByMode(captureMode_, settings_.Get().CaptureMouseCursor, host_.GetWindow())) return false;
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    TIEBitmap& alpha = *AddLayerFrom(host_.GetView(), picture, {0, 0, width, height}).GetAlphaChannel();
    picture.GetAlphaChannel()->CopyRectTo(alpha, 0, 0, 0, 0, width, height);
    alpha.UpdateFullFlag();
    return true;
}

bool CaptureCommand::CaptureColor() {
    TCaptureForm& overlay = Overlay();
    if (!overlay.Execute(cmColor, false)) return false;
    host_.SetForegroundColor(overlay.GetPixelColor());
    QGuiApplication::clipboard()->setText(ColorToHexDigits(overlay.GetPixelColor()));
    BringToForeground(host_.GetWindow());
    return true;
}

void CaptureCommand::FinishLayer() {
    TLumivexView& view = host_.GetView();
    const int layer = view.GetCurrentLayerIndex();
    const QSize size = view.GetIEBitmap()->GetSize();
    view.SetCurrentLayer(0);
    OfferLargerCanvas(size);
    host_.SelectMoveTool();
    view.SetCurrentLayer(layer);
    view.Update();
    host_.CaptureAdded();
}

void CaptureCommand::OfferLargerCanvas(QSize capture) {
    const QSize canvas = host_.GetView().GetIEBitmap()->GetSize();
    const QSize larger = canvas.expandedTo(capture);
    if (larger == canvas) return;
    const auto answer = AskOwnerCentered(&host_.GetWindow(),
                                         "The captured image is larger than the canvas.\nDo you want to extend the "
                                         "canvas automatically to the size of the capture?",
                                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) host_.ResizeCanvas(larger);
}

}  // namespace qm
