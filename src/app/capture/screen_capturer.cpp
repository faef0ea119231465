#include "app/capture/screen_capturer.h"

#include "app/capture/scrolling/scrolling_capture.h"
#include "app/capture/window_picker.h"
#include "app/windows/placement.h"
#include "imageio/lumivex_io.h"
#include "platform/arithmetic.h"

namespace qm {

bool ScreenCapturer::CaptureByMode(TCaptureMode mode, bool includeCursor, QWidget& editor) {
    Origin origin;
    try {
        picture_.FreeImage();
        origin = Grab(mode, editor);
    } catch (...) {
        BringToForeground(editor);
        throw;
    }
    if (origin && includeCursor) DrawMouseCursor(*origin);
    BringToForeground(editor);
    return origin.has_value();
}

void ScreenCapturer::DrawMouseCursor(QPoint origin) {
    const auto [image, hotSpot] = desktop_.GetCursor();
    const QPoint corner = desktop_.GetPointerPosition() - origin - hotSpot;
    const QRect covered = QRect(corner, image.size()) & QRect(0, 0, picture_.GetWidth(), picture_.GetHeight());
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        for (int x = covered.left(); x <= covered.right(); ++x) {
            const QRgb ink = image.pixel(QPoint(x, y) - corner);  // premultiplied
            const auto over = [&](int color, int ground) {
                return ClampByte(color + MulDiv(ground, 255 - qAlpha(ink), 255));
            };
            TRGB& pixel = *picture_.GetRGBPixelPtr(x, y);
            pixel = {over(qBlue(ink), pixel.B), over(qGreen(ink), pixel.G), over(qRed(ink), pixel.R)};
        }
    }
}

ScreenCapturer::Origin ScreenCapturer::Grab(TCaptureMode mode, QWidget& editor) {
    const auto active = desktop_.GetActiveWindow();
    switch (mode) {
        case cmFullScreen: return CaptureThroughLibrary(iecsScreen, desktop_.GetScreenRect());
        case cmActiveWindow: return active ? CaptureWindowWithRegion(*active) : Origin();
        case cmActiveWindowClient:
            return active ? CaptureThroughLibrary(iecsForegroundWindowClient, active->Client) : Origin();
        case cmControl: return CapturePicked(ControlKind::Innermost, editor);
        case cmScrollingWindow: return CapturePicked(ControlKind::Scrolling, editor);
        case cmRepeat:
        case cmRectangle:
        case cmColor: break;  // the overlay's
    }
    return std::nullopt;
}

ScreenCapturer::Origin ScreenCapturer::CaptureThroughLibrary(TIECaptureSource source, const QRect& area) {
    TLumivexIO io(picture_);
    io.CaptureScreen(source, kNoCaptureCursor);
    return picture_.IsEmpty() ? Origin() : OriginOf(area);
}

ScreenCapturer::Origin ScreenCapturer::CaptureWindowWithRegion(const DesktopWindow& window) {
    const Origin origin = Take(desktop_.Grab(window.Frame), window.Frame);
    if (!origin) return origin;
    TIEBitmap& alpha = *picture_.GetAlphaChannel();
    alpha.Fill(0);
    for (const QRect& part : (window.Shape & desktop_.GetScreenRect()).translated(-*origin)) {
        alpha.FillRect(part.left(), part.top(), part.right(), part.bottom(), 255);
    }
    alpha.UpdateFullFlag();
    return origin;
}

ScreenCapturer::Origin ScreenCapturer::CapturePicked(ControlKind kind, QWidget& editor) {
    WindowPicker picker(desktop_, kind);
    const auto picked = picker.Pick(editor);
    if (!picked) return std::nullopt;
    // The picker still holds the mouse, so the control does not light up under it.
    if (kind == ControlKind::Innermost)
        return Take(desktop_.GrabSettled(picked->Control.Bounds), picked->Control.Bounds);

    picker.ReleaseMouse();
    const auto control = desktop_.OpenScrollingControl(picked->Point);
    return control ? Take(CaptureScrollingWindow(*control), control->GetArea()) : Origin();
}

ScreenCapturer::Origin ScreenCapturer::Take(const QImage& image, const QRect& area) {
    if (image.isNull()) return std::nullopt;
    AssignScreenImage(picture_, image);
    return OriginOf(area);
}

QPoint ScreenCapturer::OriginOf(const QRect& area) const {
    return (area & desktop_.GetScreenRect()).topLeft();
}

}  // namespace qm
