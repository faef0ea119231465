// The canvas's lines and shapes.

#include <QPainterPath>
#include <QtMath>

#include "platform/arithmetic.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/line_pixels.h"

namespace qm {
namespace {

// One period of 24 pixels, lowest bit first.
constexpr int kDashPeriod = 24;

std::uint32_t DashBits(TPenStyle style) {
    switch (style) {
        case psDash: return 0b000000'111111111111111111;
        case psDot: return 0b000'111'000'111'000'111'000'111;
        case psDashDot: return 0b000000'111'000000'111111111;
        case psDashDotDot: return 0b000'111'000'111'000'111111111;
        default: return ~0U;
    }
}

QBrush ToQBrush(const TBrush& brush) {
    return {ToQColor(brush.Color), ToQtStyle(brush.Style)};
}

bool IsThin(const TPen& pen) {
    return pen.Width <= 1;
}

TRect BoundsOf(const QRectF& shape, int penWidth) {
    const double margin = std::max(penWidth, 1) / 2.0 + 2;
    return {Floor(shape.left() - margin), Floor(shape.top() - margin), Ceil(shape.right() + margin),
            Ceil(shape.bottom() + margin)};
}

QPolygon ToPolygon(std::span<const QPoint> points) {
    return QList<QPoint>(points.begin(), points.end());
}

// Paths run through the centres of pixels, so a box's path passes through its last column and row.
QRectF PathBox(const TRect& box) {
    return {QPointF(box.Left, box.Top), QPointF(box.Right - 1.0, box.Bottom - 1.0)};
}

// Qt measures an angle on the circle that the ellipse is a stretched copy of.
double AngleOfRay(const QRectF& ellipse, QPoint through) {
    const QPointF ray = QPointF(through) - ellipse.center();
    return qRadiansToDegrees(std::atan2(-ray.y() * ellipse.width(), ray.x() * ellipse.height()));
}

QPainterPath ArcPath(const QRectF& ellipse, QPoint start, QPoint end) {
    const double from = AngleOfRay(ellipse, start);
    const double sweep = AngleOfRay(ellipse, end) - from;
    QPainterPath path;
    path.arcMoveTo(ellipse, from);
    path.arcTo(ellipse, from, sweep > 0 ? sweep : sweep + 360);
    return path;
}

// The outline as whole-pixel corners, without repeats.
QPolygon Corners(const QPolygonF& outline) {
    QPolygon corners;
    for (const QPointF point : outline) {
        const QPoint corner(Round(point.x()), Round(point.y()));
        if (corners.isEmpty() || corners.back() != corner) corners.append(corner);
    }
    return corners;
}

void DrawPoints(QPainter& painter, const QPolygon& points, TColor color) {
    painter.setPen(QPen(ToQColor(color), 1, Qt::SolidLine, Qt::SquareCap));
    painter.drawPoints(points);
}

}  // namespace

void TCanvas::LineTo(int x, int y) {
    const QPoint ends[] = {PenPos, {x, y}};
    Polyline(ends);
    PenPos = {x, y};
}

void TCanvas::Polyline(std::span<const QPoint> points) {
    if (points.size() < 2) return;
    QPainterPath path;
    path.addPolygon(ToPolygon(points));
    DrawShape(path, false);
}

void TCanvas::Polygon(std::span<const QPoint> points, Qt::FillRule rule) {
    if (points.size() < 2) return;
    QPainterPath path;
    path.setFillRule(rule);
    path.addPolygon(ToPolygon(points));
    path.closeSubpath();
    DrawShape(path, true);
}

void TCanvas::Rectangle(const TRect& rect) {
    const TRect box = OutlineBox(rect);
    if (box.IsEmpty()) return;
    QPainterPath path;
    path.addRect(PathBox(box));
    DrawShape(path, true);
    if (box.Right - 1 == box.Left && box.Bottom - 1 == box.Top && Pen.Style != psClear) {
        SetPixel(box.Left, box.Top, Pen.Color);
    }
}

void TCanvas::RoundRect(const TRect& rect, QSize cornerEllipse) {
    const TRect box = OutlineBox(rect);
    if (box.IsEmpty()) return;
    QPainterPath path;
    path.addRoundedRect(PathBox(box), cornerEllipse.width() / 2.0, cornerEllipse.height() / 2.0);
    DrawShape(path, true);
}

void TCanvas::Ellipse(const TRect& rect) {
    const TRect box = OutlineBox(rect);
    if (box.IsEmpty()) return;
    QPainterPath path;
    path.addEllipse(PathBox(box));
    DrawShape(path, true);
}

void TCanvas::Arc(const TRect& rect, QPoint start, QPoint end) {
    DrawShape(ArcPath(PathBox(OutlineBox(rect)), start, end), false);
}

void TCanvas::Pie(const TRect& rect, QPoint start, QPoint end) {
    const QRectF ellipse = PathBox(OutlineBox(rect));
    QPainterPath path = ArcPath(ellipse, start, end);
    path.lineTo(ellipse.center());
    path.closeSubpath();
    DrawShape(path, true);
}

void TCanvas::Chord(const TRect& rect, QPoint start, QPoint end) {
    QPainterPath path = ArcPath(PathBox(OutlineBox(rect)), start, end);
    path.closeSubpath();
    DrawShape(path, true);
}

void TCanvas::FillRect(const TRect& rect) {
    const TRect area = rect.Ordered().Intersected(GetClipRect());
    Paint(area, [&](QPainter& painter) { painter.fillRect(area.ToQRect(), ToQBrush(Brush)); });
}

void TCanvas::FrameRect(const TRect& rect) {
    if (!rect.IsEmpty()) FillRegion(QRegion(rect.ToQRect()) - rect.Inflated(-1, -1).ToQRect());
}

void TCanvas::FillRegion(const QRegion& region) {
    Paint(TRect::From(region.boundingRect()), [&](QPainter& painter) {
        for (const QRect& part : region) painter.fillRect(part, ToQBrush(Brush));
    });
}

TRect TCanvas::OutlineBox(const TRect& rect) const {
    const TRect box = rect.Ordered();
    if (Pen.Style != psInsideFrame || IsThin(Pen)) return box;
    const int before = Pen.Width / 2;
    const int after = (Pen.Width - 1) / 2;
    return {box.Left + before, box.Top + before, box.Right - after, box.Bottom - after};
}

void TCanvas::DrawShape(const QPainterPath& outline, bool filled) {
    const bool stroked = Pen.Style != psClear;
    const bool wide = stroked && !IsThin(Pen);
    const bool solid = filled && Brush.Style != bsClear;
    if (solid || wide) {
        Paint(BoundsOf(outline.controlPointRect(), Pen.Width), [&](QPainter& painter) {
            painter.setCompositionMode(ToCompositionMode(Pen.Mode));
            if (solid) painter.fillPath(outline, ToQBrush(Brush));
            if (!wide) return;
            // An odd width is centred on the pixels of the path, an even one on their top left corners.
            if (Pen.Width % 2 != 0) painter.translate(0.5, 0.5);
            QPainterPathStroker stroker(QPen(Qt::black, Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.fillPath(stroker.createStroke(outline), ToQColor(Pen.Color));
        });
    }
    if (stroked && !wide) {
        // Qt flattens curves to within half a unit, which shows as chamfers; so it flattens a magnified copy.
        const QTransform magnify = QTransform::fromScale(16, 16);
        for (const QPolygonF& figure : outline.toSubpathPolygons(magnify)) {
            DrawThinLines(Corners(magnify.inverted().map(figure)));
        }
    }
}

// Qt would include the last pixel, and so invert each joint twice in the inverting modes.
void TCanvas::DrawThinLines(std::span<const QPoint> points) {
    const TRect clip = GetClipRect();
    const std::uint32_t dashes = DashBits(Pen.Style);
    QPolygon inked;
    QPolygon gaps;
    std::int64_t travelled = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        travelled += ForEachLinePixel(points[i - 1], points[i], clip, [&](QPoint pixel, std::int64_t step) {
            (dashes >> (travelled + step) % kDashPeriod & 1 ? inked : gaps).append(pixel);
        });
    }
    Paint(TRect::From(inked.boundingRect() | gaps.boundingRect()), [&](QPainter& painter) {
        painter.setCompositionMode(ToCompositionMode(Pen.Mode));
        DrawPoints(painter, inked, Pen.Color);
        if (Brush.Style == bsSolid && Pen.Mode == pmCopy) DrawPoints(painter, gaps, Brush.Color);
    });
}

}  // namespace qm
