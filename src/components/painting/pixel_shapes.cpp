#include "components/painting/pixel_shapes.h"

#include <QPolygonF>
#include <cstdlib>

namespace qm {
namespace {

constexpr QPointF kPixelCenter{0.5, 0.5};

bool IsScaled(const QPainter& painter) {
    return painter.device()->devicePixelRatio() > 1;
}

void StrokeSegment(QPainter& painter, const QColor& color, QPoint from, QPoint to) {
    if (from == to) return;
    const QPoint span = to - from;
    const QPoint last = to - span / std::max(std::abs(span.x()), std::abs(span.y()));
    if (span.x() == 0 || span.y() == 0) {
        painter.fillRect(QRect::span(from, last), color);
        return;
    }
    const PainterState state(painter);
    painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::RoundCap));
    painter.setRenderHint(QPainter::Antialiasing, IsScaled(painter));
    if (IsScaled(painter)) painter.translate(kPixelCenter);
    painter.drawLine(from, last);
}

// Returns the path of a one-pixel pen that runs just inside `rect`.
QRectF PrepareCurve(QPainter& painter, const QRect& rect, const QColor& outline, const QColor& fill) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush());
    return QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
}

QPolygonF Triangle(const QRectF& box, Qt::ArrowType direction) {
    const QPointF middle = box.center();
    switch (direction) {
        case Qt::UpArrow: return {{box.bottomLeft(), box.bottomRight(), {middle.x(), box.top()}}};
        case Qt::LeftArrow: return {{box.topRight(), box.bottomRight(), {box.left(), middle.y()}}};
        case Qt::RightArrow: return {{box.topLeft(), box.bottomLeft(), {box.right(), middle.y()}}};
        default: return {{box.topLeft(), box.topRight(), {middle.x(), box.bottom()}}};
    }
}

// The row of an arrow that lies `step` pixels from its base.
QRect ArrowRow(const QRect& box, Qt::ArrowType direction, int step) {
    switch (direction) {
        case Qt::UpArrow: return {box.x() + step, box.bottom() - step, box.width() - 2 * step, 1};
        case Qt::LeftArrow: return {box.right() - step, box.y() + step, 1, box.height() - 2 * step};
        case Qt::RightArrow: return {box.x() + step, box.y() + step, 1, box.height() - 2 * step};
        default: return {box.x() + step, box.y() + step, box.width() - 2 * step, 1};
    }
}

}  // namespace

void StrokePolyline(QPainter& painter, const QColor& color, std::initializer_list<QPoint> points) {
    for (const QPoint* from = points.begin(); from + 1 < points.end(); ++from) {
        StrokeSegment(painter, color, from[0], from[1]);
    }
}

void StrokeBox(QPainter& painter, const QRect& rect, const QColor& outline, const QColor& fill) {
    if (fill.isValid()) painter.fillRect(rect, fill);
    StrokeBevel(painter, rect, outline, outline);
}

void StrokeRoundBox(QPainter& painter, const QRect& rect, int cornerDiameter, const QColor& outline,
                    const QColor& fill) {
    const PainterState state(painter);
    painter.drawRoundedRect(PrepareCurve(painter, rect, outline, fill), cornerDiameter / 2.0, cornerDiameter / 2.0);
}

void StrokeEllipse(QPainter& painter, const QRect& rect, const QColor& outline, const QColor& fill) {
    const PainterState state(painter);
    painter.drawEllipse(PrepareCurve(painter, rect, outline, fill));
}

void StrokeBevel(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    if (rect.isEmpty()) return;
    painter.fillRect(rect.x(), rect.y(), rect.width(), 1, topLeft);
    painter.fillRect(rect.x(), rect.y(), 1, rect.height(), topLeft);
    painter.fillRect(rect.x(), rect.bottom(), rect.width(), 1, bottomRight);
    painter.fillRect(rect.right(), rect.y(), 1, rect.height(), bottomRight);
}

void FillArrow(QPainter& painter, const QRect& box, Qt::ArrowType direction, const QColor& color) {
    if (IsScaled(painter)) {
        const PainterState state(painter);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(Triangle(box, direction));
        return;
    }
    for (int step = 0; step < std::min(box.width(), box.height()); ++step) {
        painter.fillRect(ArrowRow(box, direction, step), color);
    }
}

}  // namespace qm
