// Small drawing routines that the views and the dialogs share.
#pragma once

#include <QString>

#include "platform/graphics/canvas.h"
#include "platform/rect.h"

namespace qm {

class TIECanvas;

// A one-pixel frame through the four edges of `frame`, which all belong to it. Leaves the pen changed.
void IEDraw3DFrame(TCanvas& canvas, const TRect& frame, TColor leftAndTop, TColor rightAndBottom);
void IEDraw3DFrameAA(TIECanvas& canvas, const TRect& frame, TColor leftAndTop, TColor rightAndBottom);

// Darkens what lies in `outer` around `spared`.
void IEDimOutsideRect(TCanvas& canvas, const TRect& outer, const TRect& spared);

inline int IETextWidthW(const TCanvas& canvas, const QString& text) {
    return canvas.TextWidth(text);
}

inline int IETextHeightW(const TCanvas& canvas, const QString& text) {
    return canvas.TextHeight(text);
}

}  // namespace qm
