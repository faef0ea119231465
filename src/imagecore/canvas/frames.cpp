#include "imagecore/canvas/frames.h"

#include <array>

#include "imagecore/canvas/antialiased_canvas.h"
#include "platform/scoped.h"

namespace qm {

void IEDraw3DFrame(TCanvas& canvas, const TRect& frame, TColor leftAndTop, TColor rightAndBottom) {
    TIECanvas plain(canvas, /*antialias=*/false, /*useGdiplus=*/false);
    IEDraw3DFrameAA(plain, frame, leftAndTop, rightAndBottom);
}

void IEDraw3DFrameAA(TIECanvas& canvas, const TRect& frame, TColor leftAndTop, TColor rightAndBottom) {
    const QPoint bottomLeft(frame.Left, frame.Bottom);
    const QPoint topRight(frame.Right, frame.Top);
    canvas.Pen.SetMode(pmCopy);
    canvas.Pen.SetStyle(psSolid);
    canvas.Pen.SetWidth(1);
    canvas.Pen.SetColor(leftAndTop);
    canvas.Polyline(std::array{bottomLeft, frame.TopLeft(), topRight});
    canvas.Pen.SetColor(rightAndBottom);
    canvas.Polyline(std::array{bottomLeft, QPoint(frame.Right, frame.Bottom), topRight});
}

void IEDimOutsideRect(TCanvas& canvas, const TRect& outer, const TRect& spared) {
    constexpr int kShade = 150;
    if (spared.IsEmpty()) return;

    const ScopedValue brush(canvas.Brush, {.Color = clBlack, .Style = bsSolid});
    TIECanvas shade(canvas, /*antialias=*/false);
    shade.Brush.SetTransparency(kShade);
    // FillRect stops a pixel short, so the four pieces meet without overlapping.
    shade.FillRect({outer.Left, outer.Top, spared.Left + 2, outer.Bottom + 1});
    shade.FillRect({spared.Right, outer.Top, outer.Right + 1, outer.Bottom + 1});
    shade.FillRect({spared.Left + 1, outer.Top, spared.Right + 1, spared.Top + 2});
    shade.FillRect({spared.Left + 1, spared.Bottom + 1, spared.Right + 1, outer.Bottom + 1});
}

}  // namespace qm
