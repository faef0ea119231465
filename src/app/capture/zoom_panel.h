// The overlay's floating panel: a magnifier, the pointer's place and the colour under it.
#pragma once

#include <QFrame>

#include "imagecore/bitmap/bitmap.h"

class QLabel;

namespace qm {

class TLumivexView;

// "FF8000": red, green and blue.
QString ColorToHexDigits(TColor color);

class ZoomPanel : public QFrame {
public:
    explicit ZoomPanel(QWidget* parent);

    void SetColorVisible(bool visible);

    // What lies outside the screen shows as black.
    void UpdateMagnifier(const TIEBitmap& screen, const QRect& area);
    void UpdateReadout(QPoint cursor, TColor color);
    // Stays on the monitor, and jumps to its other side when the cursor comes near. Both in the parent's coordinates.
    void KeepAwayFrom(QPoint cursor, const QRect& monitor);

private:
    QLabel* lblX_;
    QLabel* lblY_;
    TLumivexView* ieMagnify_;
    QWidget* pnlColor_;
    QLabel* lblColorValue_;
    QFrame* pnlColorPreview_;
};

}  // namespace qm
