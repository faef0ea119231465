// The shape of a selection as it was drawn: closed polygons in the pixel corners of the current layer.
#pragma once

#include <QPoint>
#include <QSize>
#include <span>
#include <vector>

#include "imagecore/mask/mask.h"
#include "platform/graphics/color.h"
#include "platform/rect.h"

namespace qm {

// Stands between one polygon of a list and the next.
inline constexpr QPoint kPolygonSeparator{kPolygonBreak, kPolygonBreak};
constexpr bool IsPolygonSeparator(QPoint point) {
    return point.x() == kPolygonSeparator.x();
}

// Four points whose edges are vertical and horizontal in turn.
bool IEIsRectanglePolygon(std::span<const QPoint> points);

struct TIESelPolygon {
    std::vector<QPoint> Points{};

    TColor AntColorA = clBlack;
    TColor AntColorB = clWhite;
    bool Visible = true;
    bool Animated = true;
    bool Sizeable = true;  // a rectangle shows grips
    int Phase = 0;         // of the dashes, 0 to 9

    bool IsRectangle() const { return IEIsRectanglePolygon(Points); }
    // All zero without points.
    TRect GetBox() const;
    // The single polygons, without separators.
    std::vector<std::span<const QPoint>> Split() const;

    void AddRectangle(const TRect& rect);
    // The next point begins another polygon.
    void AddSeparator();
    void RemoveLastPolygon();
    void RemoveLastPoint();

    // The box stops at the edges of `bounds`. With `cut` it may cross them, and the points beyond stay on the edge.
    void Move(QPoint offset, bool cut, QSize bounds);
};

}  // namespace qm
