#include "app/capture/capture_form.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "app/capture/screen_capturer.h"
#include "imageio/lumivex_io.h"
#include "platform/scoped.h"
#include "platform/waiting.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

// The magnified area reaches this far from the cursor.
constexpr int kZoomReach = 50;
constexpr auto kKeyboardPatience = 1000ms;

// In device pixels. Qt scales a screen's size, but leaves its corner where the window system has it.
QRect MonitorAt(QPoint point, const QRect& fallback) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect monitor(screen->geometry().topLeft(), screen->size() * screen->devicePixelRatio());
        if (monitor.contains(point)) return monitor;
    }
    return fallback;
}

}  // namespace

// Past the window manager, the overlay covers panels and every monitor, and leaves the active window active.
TCaptureForm::TCaptureForm(Desktop& desktop, const Settings& settings)
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint),
      desktop_(desktop),
      settings_(settings),
      ieView_(new TLumivexView(this)),
      pnlZoom_(new ZoomPanel(ieView_->viewport())) {
    setWindowTitle("Capture");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(ieView_);

    ieView_->SetBorderStyle(bsNone);
    ieView_->SetScrollBars(ssNone);
    ieView_->SetCenter(false);
    ieView_->SetCursor(crCross);
    ieView_->DelayZoomFilter = true;
    ieView_->MouseWheelParams.Action = iemwNone;  // the picture has to stay where the screen is
    ieView_->OnDrawBackBuffer = [this] { ieViewDrawBackBuffer(); };
    ieView_->OnMouseMove = [this](const PointerEvent& event) { ieViewMouseMove(event.Pos); };
    ieView_->OnMouseDown = [this](const PointerEvent& event) {
        ieViewMouseMove(event.Pos);
        if (overlayMode_ == cmColor) return accept();
        if (event.Button == Qt::LeftButton) dragStart_ = cursor_;
    };
    ieView_->OnMouseUp = [this](const PointerEvent&) { dragStart_.reset(); };
    ieView_->OnSelectionChange = [this] {
        if (ieView_->HasSelection() && !GetSelectedArea().isEmpty()) accept();
    };
}

bool TCaptureForm::Execute(TCaptureMode mode, bool includeCursor) {
    overlayMode_ = mode;
    dragStart_.reset();
    if (!FreezeScreen(includeCursor)) return false;
    ieView_->SetMouseInteract(mode == cmRectangle ? TIEMouseInteract{miSelect} : TIEMouseInteract{});
    ieView_->Deselect();
    pnlZoom_->SetColorVisible(mode == cmColor);
    pnlZoom_->setVisible(settings_.DisplayZoomPanel);

    setGeometry(screen()->virtualGeometry());
    ieViewMouseMove(desktop_.GetPointerPosition());
    QMetaObject::invokeMethod(this, &TCaptureForm::Appear, Qt::QueuedConnection);
    const ScopeExit release([this] { windowHandle()->setKeyboardGrabEnabled(false); });
    return exec() == Accepted;
}

TIEBitmap TCaptureForm::CopySelectedArea() const {
    const QRect area = GetSelectedArea();
    TIEBitmap selected;
    selected.AllocateOrThrow(area.width(), area.height(), GetPicture().GetPixelFormat());
    GetPicture().CopyRectTo(selected, area.x(), area.y(), 0, 0, area.width(), area.height());
    return selected;
}

QRect TCaptureForm::GetSelectedArea() const {
    return ReachingEdges(
        {QPoint(ieView_->GetSelX1(), ieView_->GetSelY1()), QPoint(ieView_->GetSelX2(), ieView_->GetSelY2())});
}

// A selection ends before its far corner, and the pointer cannot leave the screen: at the edge, the edge is meant.
QRect TCaptureForm::ReachingEdges(QRect area) const {
    const QRect screen({}, GetPicture().GetSize());
    if (area.right() == screen.right() - 1) area.setRight(screen.right());
    if (area.bottom() == screen.bottom() - 1) area.setBottom(screen.bottom());
    return area & screen;
}

bool TCaptureForm::FreezeScreen(bool includeCursor) {
    ieView_->GetIEBitmap()->FreeImage();
    ieView_->GetIO().CaptureScreen(iecsScreen, kNoCaptureCursor);
    TIEBitmap& picture = *ieView_->GetIEBitmap();
    if (picture.IsEmpty()) return false;
    if (includeCursor) ScreenCapturer(desktop_, picture).DrawMouseCursor({0, 0});
    return true;
}

void TCaptureForm::Appear() {
    // Qt's geometry is rounded where the desktop is scaled.
    desktop_.CoverScreen(winId());
    // No window manager will give us the keyboard, and another program may hold it a moment longer.
    WaitUntil([this] { return !isVisible() || windowHandle()->setKeyboardGrabEnabled(true); }, kKeyboardPatience);
}

void TCaptureForm::ieViewMouseMove(QPoint cursor) {
    const TIEBitmap& picture = GetPicture();
    cursor_ = {std::clamp(cursor.x(), 0, picture.GetWidth() - 1), std::clamp(cursor.y(), 0, picture.GetHeight() - 1)};
    pixelColor_ = ToColor(picture.GetPixelRGB(cursor_.x(), cursor_.y()));
    if (settings_.DisplayZoomPanel) {
        const QPoint reach(kZoomReach, kZoomReach);
        pnlZoom_->UpdateMagnifier(picture, {cursor_ - reach, cursor_ + reach});
        pnlZoom_->UpdateReadout(cursor_, pixelColor_);
        const QRect monitor = MonitorAt(cursor_, QRect({}, picture.GetSize()));
        const double scale = devicePixelRatio();
        pnlZoom_->KeepAwayFrom(cursor_ / scale, {monitor.topLeft() / scale, monitor.size() / scale});
    }
    ShowDraggedSize();
    ieView_->UpdateKeepingLayers();
}

void TCaptureForm::ShowDraggedSize() {
    if (!dragStart_) return ieView_->SetHint({}, {}, {});
    const QRect area = ReachingEdges(QRect::span(*dragStart_, cursor_).adjusted(0, 0, -1, -1));
    ieView_->SetHint(QString("%1 x %2").arg(area.width()).arg(area.height()), area.topLeft(), "0000 x 0000");
}

void TCaptureForm::ieViewDrawBackBuffer() {
    TCanvas& canvas = ieView_->GetBackBuffer().GetCanvas();
    canvas.Pen = {.Color = clRed, .Style = psDot};
    canvas.Brush.Style = bsClear;
    if (settings_.DrawGuideLines) {
        canvas.MoveTo(cursor_.x(), 0);
        canvas.LineTo(cursor_.x(), canvas.GetSize().height());
        canvas.MoveTo(0, cursor_.y());
        canvas.LineTo(canvas.GetSize().width(), cursor_.y());
    }
    if (settings_.DrawZoomAreaRectangle) {
        canvas.Pen.Mode = pmNot;
        canvas.Rectangle(TRect::Sized(cursor_.x(), cursor_.y(), 0, 0).Inflated(kZoomReach, kZoomReach));
    }
}

}  // namespace qm
