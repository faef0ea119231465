// Puts pictures and device-independent bitmaps on a platform canvas: a window, a printer, a bitmap.
#pragma once

#include "imagecore/bitmap/render_options.h"
#include "platform/bytes.h"

namespace qm {

class TCanvas;
class TIEBitmap;

// Draws `stripHeight` rows of `width` pixels, from row `srcY` and column `srcX` on, unscaled at (x, y).
void PrintPict(TCanvas& canvas, int x, int y, int stripHeight, int width, int srcY, int srcX, const TIEBitmap& bitmap);

// Stretches a part of a packed DIB (header, colour table, pixels) without smoothing.
void _DIBDrawTo(TCanvas& canvas, ByteView dib, PixelArea to, PixelArea from);

// The same for a DIB whose pixels need not follow its header. False when the DIB cannot be read.
bool IEDrawDibDraw(TCanvas& canvas, ByteView header, ByteView pixels, PixelArea to, PixelArea from);

}  // namespace qm
