// TIECanvas: smooth and transparent drawing on a plain canvas.
#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <span>

#include "imagecore/canvas/pen_and_brush.h"
#include "platform/graphics/canvas.h"
#include "platform/rect.h"

namespace qm {

// Whether new canvases may draw smoothly. The engine is linked in, so this is IEGdiplusAllowed alone.
bool IEGdiplusEnabled();

enum TIESmoothingMode : std::uint8_t { iesmBestPerformance = 2, iesmBestRender, iesmNone, iesmAntialias };

// Made for one drawing job. Whole coordinates name the centres of pixels, and the outline of a box runs
// through its outermost pixels. Without `useGdiplus` every shape goes to the plain canvas, which knows
// neither smoothing nor transparency; text always does.
class TIECanvas {
public:
    explicit TIECanvas(TCanvas& canvas, bool antialias = true, bool useGdiplus = true);
    TIECanvas(const TIECanvas&) = delete;
    TIECanvas& operator=(const TIECanvas&) = delete;

    TIEPen Pen;
    TIEBrush Brush;

    TCanvas& GetCanvas() const { return canvas_; }
    TFont& GetFont() const { return canvas_.Font; }
    bool UsesGdiplus() const { return useGdiplus_; }
    void SetSmoothingMode(TIESmoothingMode mode);

    QPoint GetPenPos() const { return penPos_; }
    void SetPenPos(QPoint point);
    void MoveTo(int x, int y) { SetPenPos({x, y}); }
    void LineTo(int x, int y);
    // Leaves the pen position alone.
    void DrawLine(int x1, int y1, int x2, int y2);
    void Polyline(std::span<const QPoint> points);

    // The outline comes first, and the even-odd fill covers its inner half.
    void Polygon(std::span<const QPoint> points);

    // Fills what Rectangle would: a pixel less each way than the plain canvas does.
    void FillRect(const TRect& rect);
    void Rectangle(const TRect& rect);
    void Rectangle(int x1, int y1, int x2, int y2) { Rectangle({x1, y1, x2, y2}); }
    void Ellipse(const TRect& rect);
    void Ellipse(int x1, int y1, int x2, int y2) { Ellipse({x1, y1, x2, y2}); }
    void RoundRect(const TRect& rect, QSize cornerEllipse);
    // Any outline; never left to the plain canvas.
    void FillAndStroke(const QPainterPath& shape);

    // Counter-clockwise from the ray through `start` to the ray through `end`.
    void Arc(const TRect& rect, QPoint start, QPoint end);

    int TextWidth(const QString& text) const { return canvas_.TextWidth(text); }
    int TextHeight(const QString& text) const { return canvas_.TextHeight(text); }
    void TextOut(int x, int y, const QString& text) { canvas_.TextOut(x, y, text); }
    void TextRect(const TRect& rect, int x, int y, const QString& text) { canvas_.TextRect(rect, x, y, text); }
    // Unlike TextRect it does not fill the rest of the rectangle.
    void TextOutClipped(const TRect& rect, int x, int y, const QString& text);

private:
    void Fill(const QPainterPath& shape);
    void Stroke(const QPainterPath& shape);
    void Render(const QPainterPath& shape, const QPen& pen, const QBrush& brush);

    TCanvas& canvas_;
    QPoint penPos_;
    bool useGdiplus_;
    bool antialias_;
};

}  // namespace qm
