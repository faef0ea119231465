// The small boxes of text that the views show beside the mouse pointer.
#pragma once

#include <QString>

#include "platform/graphics/canvas.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {

// Draws a framed box that ends before (maxX, maxY). (x, y) is moved to where the box was put,
// and `saved` receives what lay there before.
void IEDrawTextBox(TCanvas& canvas, int& x, int& y, const QString& text, const TFont& font, const TBrush& brush,
                   TBitmap& saved, int maxX, int maxY, TColor lightColor, TColor darkColor);

// Draws a translucent box at least as wide as `widestText` needs, so that it stands still while
// its numbers change. Negative coordinates are raised to 0. `scale` is the number of the canvas's pixels to a pixel of
// the desktop, so that the box is as legible as the controls around it.
void IEDrawInteractionHint(TCanvas& canvas, int& x, int& y, const QString& widestText, const QString& text,
                           double scale = 1);

}  // namespace qm
