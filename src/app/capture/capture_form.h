// The overlay: a frozen picture of the screen, over all of it, on which a rectangle is dragged or a pixel clicked.
#pragma once

#include <QDialog>
#include <optional>

#include "app/capture/capture_mode.h"
#include "app/capture/zoom_panel.h"
#include "app/settings/settings.h"
#include "imageview/view/lumivex_view.h"
#include "platform/desktop/desktop.h"

namespace qm {

class TCaptureForm : public QDialog {
public:
    TCaptureForm(Desktop& desktop, const Settings& settings);

    // Modal, for cmRectangle or cmColor. False when the user cancelled or the screen could not be read.
    bool Execute(TCaptureMode mode, bool includeCursor);

    // These hold until the next Execute.
    TIEBitmap CopySelectedArea() const;
    TColor GetPixelColor() const { return pixelColor_; }

private:
    const TIEBitmap& GetPicture() const { return *ieView_->GetIEBitmap(); }
    QRect GetSelectedArea() const;
    QRect ReachingEdges(QRect area) const;
    bool FreezeScreen(bool includeCursor);
    void Appear();
    void ieViewMouseMove(QPoint cursor);
    void ShowDraggedSize();
    void ieViewDrawBackBuffer();

    Desktop& desktop_;
    const Settings& settings_;
    TLumivexView* ieView_;
    ZoomPanel* pnlZoom_;
    TCaptureMode overlayMode_ = cmRectangle;
    QPoint cursor_;
    std::optional<QPoint> dragStart_;
    TColor pixelColor_ = clWhite;
};

}  // namespace qm
