// The lines, frames and arrows that the controls are made of. They cover whole logical pixels, so they stay sharp at
// any screen scale, where a QPainter pen would straddle the pixel grid.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <initializer_list>

namespace qm {

// The rectangle between four edges; `right` and `bottom` lie just outside it.
constexpr QRect Between(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
}
constexpr int RightEdge(const QRect& rect) {
    return rect.x() + rect.width();
}
constexpr int BottomEdge(const QRect& rect) {
    return rect.y() + rect.height();
}
constexpr QRect Shrunk(const QRect& rect, int by) {
    return rect.adjusted(by, by, -by, -by);
}
constexpr QRect CenteredIn(const QRect& area, QSize size) {
    return {area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size};
}

// Restores the painter's state at the end of the scope.
class PainterState {
public:
    explicit PainterState(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~PainterState() { painter_.restore(); }
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter& painter_;
};

// One pixel wide. The last point is left out.
void StrokePolyline(QPainter& painter, const QColor& color, std::initializer_list<QPoint> points);

// These keep inside `rect`. An invalid `fill` leaves the inside as it is.
void StrokeBox(QPainter& painter, const QRect& rect, const QColor& outline, const QColor& fill = {});
void StrokeRoundBox(QPainter& painter, const QRect& rect, int cornerDiameter, const QColor& outline,
                    const QColor& fill = {});
void StrokeEllipse(QPainter& painter, const QRect& rect, const QColor& outline, const QColor& fill = {});
void StrokeBevel(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);

// A solid triangle whose base is one side of `box`, losing a pixel at both ends with every row.
void FillArrow(QPainter& painter, const QRect& box, Qt::ArrowType direction, const QColor& color);

}  // namespace qm
