// The zoom box and the View menu.
#pragma once

#include "app/editor/editor.h"

namespace qm {

class ZoomCommands : public QObject {
public:
    // Fills the box and listens to it, and to the view's zoom tool.
    explicit ZoomCommands(Editor& editor);

    // To the nearest of the box's items in that direction.
    void mnZoomInClick();
    void mnZoomOutClick();
    void mnZoomActualPixelsClick() { SetZoom(100); }
    void mnZoomFitClick();

private:
    void SetZoom(double percent);
    void ComboZoomChange(const QString& text);
    void LeaveBox();
    void ShowZoom(double percent);
    void ShowZoomInStatusBar(double percent);

    Editor& editor_;
    TLumivexVect& view_;
    QComboBox& box_;
};

}  // namespace qm
