// Editing the points of a polyline, which are kept in the extent they were given in and stretched to its rectangle.
#pragma once

#include <QPoint>
#include <QPointF>
#include <span>
#include <vector>

#include "document/objects/object_record.h"

namespace qm {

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

}  // namespace qm
