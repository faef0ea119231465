#include "document/painting/layer_marks.h"

#include "imagecore/canvas/antialiased_canvas.h"
#include "imagecore/geometry/rectangles.h"
#include "platform/scoped.h"

namespace qm {

void DrawLayerBox(TCanvas& canvas, const TIELayer& layer, const TPen& pen) {
    const ScopedValue savedPen(canvas.Pen, pen);
    const ScopedValue savedBrush(canvas.Brush, {.Style = bsClear});
    if (layer.IsRotated()) {
        canvas.Polygon(layer.RotatedCorners);
    } else {
        canvas.Rectangle(layer.ClientAreaBox);
    }
}

void DrawGrips(TCanvas& canvas, std::span<const TRect> squares, const TPen& pen, const TBrush& brush, int opacity) {
    const ScopedValue savedPen(canvas.Pen, pen);
    const ScopedValue savedBrush(canvas.Brush, brush);
    TIECanvas smooth(canvas);
    smooth.Pen.SetTransparency(opacity);
    smooth.Brush.SetTransparency(opacity);
    for (const TRect& square : squares) smooth.Ellipse(square);
}

void DimOutside(TBitmap& bitmap, const TRect& box) {
    constexpr TRGB kGrey{97, 97, 97};
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        auto* row = reinterpret_cast<TRGB*>(bitmap.GetScanLine(y));
        for (int x = y % 2; x < bitmap.GetWidth(); x += 2) {
            if (!IEPointInRect({x, y}, box)) row[x] = kGrey;
        }
    }
}

}  // namespace qm
