// The plain drawing surface: whole pixels, no anti-aliasing, and a pen, brush and font that last between calls.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <functional>
#include <optional>
#include <span>

#include "platform/graphics/font.h"
#include "platform/graphics/pen_and_brush.h"
#include "platform/graphics/platform_bitmap.h"
#include "platform/rect.h"

namespace qm {

// Shapes leave out their right and bottom edges, and a thin line its last pixel.
// No painter stays open between calls, so drawing and direct access to the rows may alternate freely.
class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap) : bitmap_(&bitmap) {}
    explicit TCanvas(QImage& image) : image_(&image) {}
    // Draws through a painter that is already active: that of a paint event, or of a printer's page.
    explicit TCanvas(QPainter& painter) : painter_(&painter) {}

    TPen Pen;
    TBrush Brush;
    TFont Font;
    QPoint PenPos;
    std::optional<QRegion> Clip;
    // Letters filled from their outlines. Qt draws them from its glyph cache, or as outlines once that cache is full,
    // and the two shade edges apart; so only outlines look the same whatever was drawn before. A line so filled is
    // kept as drawn, at its scale and its place within a pixel, for the next drawing of the same line.
    bool TextAsOutlines = false;

    QSize GetSize() const;
    // The bounds of what drawing can reach.
    TRect GetClipRect() const;
    // Null when the canvas is not a bitmap's.
    TBitmap* GetBitmap() const { return bitmap_; }

    void MoveTo(int x, int y) { PenPos = {x, y}; }
    void LineTo(int x, int y);
    void Polyline(std::span<const QPoint> points);

    // Outlined with the pen and filled with the brush.
    void Polygon(std::span<const QPoint> points, Qt::FillRule rule = Qt::OddEvenFill);
    void Rectangle(const TRect& rect);
    void RoundRect(const TRect& rect, QSize cornerEllipse);
    void Ellipse(const TRect& rect);

    // Parts of the ellipse in `rect`, counter-clockwise from the ray through `start` to the ray through `end`.
    void Arc(const TRect& rect, QPoint start, QPoint end);
    void Pie(const TRect& rect, QPoint start, QPoint end);
    void Chord(const TRect& rect, QPoint start, QPoint end);

    // With the brush alone.
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void FillRegion(const QRegion& region);

    // -1 outside the surface, and on a canvas over a painter.
    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // One line of text with its top left corner at (x, y), turned about that corner by the font's orientation.
    void TextOut(int x, int y, const QString& text);
    // Clipped to `rect`, all of which a solid brush fills.
    void TextRect(const TRect& rect, int x, int y, const QString& text);
    // Laid out in `rect` by Qt's alignment and text flags, never as outlines.
    void DrawText(const TRect& rect, int flags, const QString& text);
    QSize TextExtent(const QString& text) const;
    int TextWidth(const QString& text) const { return TextExtent(text).width(); }
    int TextHeight(const QString& text) const { return TextExtent(text).height(); }

    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& dest, const TBitmap& bitmap);
    // The source may be this canvas.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect, TPenMode mode = pmCopy);
    // Stretches without smoothing; a `dest` with exchanged edges mirrors. An image with alpha is blended by pmCopy.
    void Blit(const TRect& dest, const QImage& source, const TRect& sourceRect, TPenMode mode = pmCopy);

    // Lends a fresh, clipped painter, for what the calls above do not offer. Naming the bounds of the drawing
    // makes it much cheaper on an indexed bitmap.
    void Paint(const std::function<void(QPainter&)>& draw);
    void Paint(const TRect& bounds, const std::function<void(QPainter&)>& draw);

private:
    QImage Snapshot() const;
    void DrawThinLines(std::span<const QPoint> points);
    void DrawShape(const QPainterPath& outline, bool filled);
    TRect OutlineBox(const TRect& rect) const;

    // Exactly one of these is set.
    TBitmap* bitmap_ = nullptr;
    QImage* image_ = nullptr;
    QPainter* painter_ = nullptr;
};

// One line of text in the painter's font and pen, its baseline starting at `origin`.
void DrawTextLine(QPainter& painter, QPointF origin, const QString& text, bool asOutlines);

}  // namespace qm
