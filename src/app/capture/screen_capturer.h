// The captures that need no overlay: the screen, the active window, and a control or scrolling window that is picked.
#pragma once

#include <optional>

#include "app/capture/capture_mode.h"
#include "imagecore/bitmap/bitmap.h"
#include "imageio/screen/screen_grab.h"
#include "platform/desktop/desktop.h"

class QWidget;

namespace qm {

class ScreenCapturer {
public:
    ScreenCapturer(Desktop& desktop, TIEBitmap& picture) : desktop_(desktop), picture_(picture) {}

    // The picture becomes ie24RGB, with an alpha channel for cmActiveWindow. The editor is hidden during a pick, and
    // is in front afterwards. False when there was nothing to grab, and for the overlay's two modes.
    bool CaptureByMode(TCaptureMode mode, bool includeCursor, QWidget& editor);

    // `origin` is the point of the screen that the picture's top left pixel shows.
    void DrawMouseCursor(QPoint origin);

private:
    // Each answers the picture's origin, or nothing when it grabbed nothing.
    using Origin = std::optional<QPoint>;
    Origin Grab(TCaptureMode mode, QWidget& editor);
    Origin CaptureThroughLibrary(TIECaptureSource source, const QRect& area);
    Origin CaptureWindowWithRegion(const DesktopWindow& window);
    Origin CapturePicked(ControlKind kind, QWidget& editor);
    Origin Take(const QImage& image, const QRect& area);
    QPoint OriginOf(const QRect& area) const;

    Desktop& desktop_;
    TIEBitmap& picture_;
};

}  // namespace qm
