// Moving, resizing and turning annotation objects, and editing the points of polylines and angles.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <algorithm>
#include <span>
#include <vector>

#include "document/objects/object_record.h"

namespace qm {

class ObjectStore;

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

// Appends a point, unless it repeats the last one, and grows the object to hold it.
void AddPolylinePoint(TIEVObjRecord& polyline, QPoint point);
void SetPolylinePoints(TIEVObjRecord& polyline, std::span<const QPoint> points);
// The object's extent over the extent that its points were given in.
QPointF GetPolylineRatios(const TIEVObjRecord& polyline);
// The points in bitmap coordinates, stretched from PolyBaseRect to the object's rectangle.
std::vector<QPoint> ScaledPolylinePoints(const TIEVObjRecord& polyline);
void MovePolylinePoint(TIEVObjRecord& polyline, int index, QPoint step);
// A polyline keeps at least two points. True when the point was removed.
bool RemovePolylinePoint(TIEVObjRecord& polyline, int index);
// `point` is in bitmap coordinates.
void InsertPolylinePoint(TIEVObjRecord& polyline, int index, QPoint point);

// How many of the angle's points have been placed.
int GetAnglePointCount(const TIEVObjRecord& angle);
TRect GetAngleBox(const TIEVObjRecord::Angle& points);

enum TIERotateCenter : std::uint8_t {
    ierObject,  // about the object's own centre
    ierImage,   // along with the whole image, by 90, 180 or 270 degrees
};

// Turns an object counter-clockwise by `angle` degrees.
void RotateObject(ObjectStore& objects, int hobj, TIERotateCenter center, double angle, QSize imageSize);

}  // namespace qm
