// Moving and resizing annotation objects by their grips, and the places of an angle's points.
#pragma once

#include <QPoint>
#include <algorithm>

#include "document/objects/object_record.h"

namespace qm {

// The part of a selected object that the mouse holds. Corners are named for an object whose corners are in order.
enum TIEVGrip : std::uint8_t {
    ievgNone,
    ievgTopLeft,      // x1, y1: the start of a line
    ievgBottomRight,  // x2, y2: the end of a line
    ievgMove,
    ievgTopRight,
    ievgBottomLeft,
    ievgLeft,
    ievgRight,
    ievgTop,
    ievgBottom,
    ievgAngleStart,
    ievgAngleVertex,
    ievgAngleEnd,
};

// Keeps a coordinate so far inside the range of an int that zooming it, or adding a few together, cannot overflow.
constexpr int LimitCoordinate(int value) {
    return std::clamp(value, -(1 << 24), 1 << 24);
}
constexpr QPoint LimitCoordinates(QPoint point) {
    return {LimitCoordinate(point.x()), LimitCoordinate(point.y())};
}

// The pixels between two corners in any order, both included.
constexpr TRect WithLastPixel(const TRect& corners) {
    const TRect ordered = corners.Ordered();
    return {ordered.Left, ordered.Top, ordered.Right + 1, ordered.Bottom + 1};
}

void OrderCorners(TIEVObjRecord& object);
void MoveObjectBy(TIEVObjRecord& object, QPoint step);
// With `keepRatio` the other dimension follows the proportions of DragStartRect. An angle's grips move its points.
void ResizeObjectByGrip(TIEVObjRecord& object, TIEVGrip grip, QPoint step, bool keepRatio);

// How many of the angle's points have been placed.
int GetAnglePointCount(const TIEVObjRecord& angle);
TRect GetAngleBox(const TIEVObjRecord::Angle& points);

}  // namespace qm
