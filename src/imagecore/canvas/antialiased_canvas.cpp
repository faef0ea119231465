#include "imagecore/canvas/antialiased_canvas.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "imagecore/geometry/angles.h"
#include "imagecore/library/settings.h"
#include "platform/arithmetic.h"
#include "platform/scoped.h"

namespace qm {
namespace {

// From the first pixel of a rectangle to its last, with `extra` added to width and height.
QRectF Box(const TRect& rect, int extra) {
    return {QPointF(rect.Left, rect.Top), QPointF(rect.Right, rect.Bottom) + QPointF(extra, extra)};
}

QPainterPath BoxPath(const TRect& rect) {
    QPainterPath path;
    path.addRect(Box(rect.Ordered(), -1));
    return path;
}

QPainterPath PathThrough(std::span<const QPoint> points) {
    QPainterPath path;
    path.addPolygon(QList<QPointF>(points.begin(), points.end()));
    return path;
}

// Keeps one side of an ellipse's box, which may run backwards, longer than half the pen.
void WidenSide(int& from, int& to, int halfPen) {
    if (from > to) from += halfPen;
    if (from <= to && halfPen >= to - from - 1) to = from + halfPen;
    if (from > to && halfPen >= from - to - 1) to = from - halfPen;
    if (from == to - halfPen) from -= halfPen;
}

// A thick pen would swallow an ellipse that is flat or small, so its box grows.
TRect WidenForPen(TRect box, float penWidth) {
    if (penWidth == 1) return box;
    const int halfPen = Round(penWidth / 2);
    WidenSide(box.Left, box.Right, halfPen);
    WidenSide(box.Top, box.Bottom, halfPen);
    if (box.Left == box.Right) {
        box.Left -= halfPen + 1;
        box.Bottom -= halfPen + 1;
    }
    if (box.Top == box.Bottom) {
        box.Top -= halfPen + 1;
        box.Bottom -= halfPen + 1;
    }
    if (box.Left > box.Right) {
        box.Left -= halfPen;
        box.Right -= halfPen - 1;
    }
    return box;
}

// Qt measures an arc as if its ellipse were a circle. This is its angle for the point that lies in
// `direction` from the centre; whole turns are kept.
double ToArcDegrees(double direction, const QRectF& ellipse) {
    const double onCircle = std::atan2(ellipse.width() * std::sin(direction), ellipse.height() * std::cos(direction));
    return qRadiansToDegrees(direction + std::remainder(onCircle - direction, 2 * std::numbers::pi));
}

// All that drawing the shape can touch, generously.
TRect Reach(const QPainterPath& shape, const QPen& pen) {
    const bool pointed = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin;
    const double margin = pen.widthF() * (pointed ? pen.miterLimit() + 1 : 1) + 2;
    const QRectF box = shape.controlPointRect();
    return {Floor(box.left() - margin), Floor(box.top() - margin), Ceil(box.right() + margin),
            Ceil(box.bottom() + margin)};
}

}  // namespace

bool IEGdiplusEnabled() {
    return IEGdiplusAllowed;
}

TIECanvas::TIECanvas(TCanvas& canvas, bool antialias, bool useGdiplus)
    : Pen(canvas.Pen),
      Brush(canvas.Brush),
      canvas_(canvas),
      useGdiplus_(useGdiplus && IEGdiplusEnabled()),
      antialias_(antialias) {}

void TIECanvas::SetSmoothingMode(TIESmoothingMode mode) {
    antialias_ = mode == iesmAntialias || mode == iesmBestRender;
}

void TIECanvas::SetPenPos(QPoint point) {
    penPos_ = point;
    if (!useGdiplus_) canvas_.PenPos = point;
}

void TIECanvas::LineTo(int x, int y) {
    if (useGdiplus_) {
        DrawLine(penPos_.x(), penPos_.y(), x, y);
    } else {
        canvas_.LineTo(x, y);
    }
    penPos_ = {x, y};
}

void TIECanvas::DrawLine(int x1, int y1, int x2, int y2) {
    const std::array ends{QPoint(x1, y1), QPoint(x2, y2)};
    if (!useGdiplus_) return canvas_.Polygon(ends);
    Stroke(PathThrough(ends));
}

void TIECanvas::Polyline(std::span<const QPoint> points) {
    if (!useGdiplus_) return canvas_.Polyline(points);
    Stroke(PathThrough(points));
}

void TIECanvas::Polygon(std::span<const QPoint> points) {
    if (!useGdiplus_) return canvas_.Polygon(points);
    QPainterPath shape = PathThrough(points);
    shape.closeSubpath();
    Stroke(shape);
    Fill(shape);
}

void TIECanvas::FillRect(const TRect& rect) {
    if (!useGdiplus_) return canvas_.FillRect(rect);
    if (!rect.Ordered().IsEmpty()) Fill(BoxPath(rect));
}

void TIECanvas::Rectangle(const TRect& rect) {
    if (!useGdiplus_) return canvas_.Rectangle(rect);
    FillRect(rect);
    Stroke(BoxPath(rect));
}

void TIECanvas::Ellipse(const TRect& rect) {
    if (!useGdiplus_) return canvas_.Ellipse(rect);
    QPainterPath shape;
    shape.addEllipse(Box(WidenForPen(rect, Pen.GetWidth()), -1).normalized());
    FillAndStroke(shape);
}

void TIECanvas::RoundRect(const TRect& rect, QSize cornerEllipse) {
    if (!useGdiplus_) return canvas_.RoundRect(rect, cornerEllipse);
    const QRectF box = Box(rect.Ordered(), 0);
    const QSizeF radius = QSizeF(cornerEllipse).boundedTo(box.size()) / 2;
    QPainterPath shape;
    shape.addRoundedRect(box, radius.width(), radius.height());
    FillAndStroke(shape);
}

void TIECanvas::Arc(const TRect& rect, QPoint start, QPoint end) {
    if (!useGdiplus_) return canvas_.Arc(rect, start, end);
    const QPoint centre(ClampInt((std::int64_t{rect.Left} + rect.Right) / 2),
                        ClampInt((std::int64_t{rect.Top} + rect.Bottom) / 2));
    const QRectF ellipse = Box(rect, 1).normalized();
    const double toEnd = IELineAngle(centre, end);
    const double from = ToArcDegrees(toEnd, ellipse);
    const double to = ToArcDegrees(toEnd - IEAngleAtVertex(start, centre, end), ellipse);
    QPainterPath shape;
    shape.arcMoveTo(ellipse, from);
    shape.arcTo(ellipse, from, to - from);
    Stroke(shape);
}

void TIECanvas::TextOutClipped(const TRect& rect, int x, int y, const QString& text) {
    const QRegion area(rect.ToQRect());
    const ScopedValue clip(canvas_.Clip, canvas_.Clip ? *canvas_.Clip & area : area);
    canvas_.TextOut(x, y, text);
}

void TIECanvas::Fill(const QPainterPath& shape) {
    const QBrush brush = Brush.ToQBrush();
    if (brush.style() != Qt::NoBrush) Render(shape, Qt::NoPen, brush);
}

void TIECanvas::Stroke(const QPainterPath& shape) {
    QPen pen = Pen.ToQPen();
    if (pen.style() == Qt::NoPen) return;
    if (antialias_ && !pen.dashPattern().isEmpty()) {
        // A line starts in the middle of a pixel, but dashes are sharp only when they end between two.
        pen.setDashOffset(0.5 / pen.widthF());
    } else if (!antialias_ && pen.isSolid() && pen.widthF() == 1) {
        pen.setCapStyle(Qt::SquareCap);  // or Qt leaves out the last pixel
    }
    Render(shape, pen, Qt::NoBrush);
}

void TIECanvas::FillAndStroke(const QPainterPath& shape) {
    Fill(shape);
    Stroke(shape);
}

void TIECanvas::Render(const QPainterPath& shape, const QPen& pen, const QBrush& brush) {
    if (shape.isEmpty()) return;
    canvas_.Paint(Reach(shape, pen), [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, antialias_);
        painter.setPen(pen);
        painter.setBrush(brush);
        // Qt puts whole coordinates between the pixels. Without smoothing, an edge through the very centres is
        // moved back a little, so that it takes the pixels on its left and top sides only.
        const double shift = antialias_ ? 0.5 : 0.47;
        painter.drawPath(shape.translated(shift, shift));
    });
}

}  // namespace qm
