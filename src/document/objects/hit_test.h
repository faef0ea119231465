// Which object, or which piece of a polyline, lies at a point.
#pragma once

#include <QPoint>
#include <limits>

#include "document/objects/object_mapping.h"
#include "document/objects/object_store.h"

namespace qm {

struct ObjectHit {
    int Handle = iehAll;  // iehAll when there is no object
    double Distance = std::numeric_limits<int>::max();

    bool IsOnObject() const { return Handle >= 0 && Distance == 0; }
};

// In bitmap pixels; 0 on the object or inside a filled one, and -1 for a kind that has no shape.
double ObjectDistance(const ObjectStore& objects, const TIEVObjRecord& object, QPoint point);

// The nearest of the objects that `viewport` shows; of equally near ones the topmost. `point` is in bitmap pixels,
// `maxDistance` in client pixels, with -1 for no limit.
ObjectHit FindNearestObject(const ObjectStore& objects, const Viewport& viewport, QPoint point, bool selectableOnly,
                            int maxDistance = -1);

// The selected polyline when it is all that is selected, else iehNone.
int SoleSelectedPolyline(const ObjectStore& objects);
// In that polyline, at a client position; -1 for none. A segment has the index of its first point.
int FindPolylinePointAt(const ObjectStore& objects, const ObjectMapping& mapping, QPoint position);
int FindPolylineSegmentAt(const ObjectStore& objects, const ObjectMapping& mapping, QPoint position);

}  // namespace qm
