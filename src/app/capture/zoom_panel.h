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
    // Jumps to the other side of the parent when the cursor, given in the parent's coordinates, comes near.
    void KeepAwayFrom(QPoint cursor);

private:
    QLabel* lblX_;
    QLabel* lblY_;
    TLumivexView* ieMagnify_;
    QWidget* pnlColor_;
    QLabel* lblColorValue_;
    QFrame* pnlColorPreview_;
};

}  // namespace qm
