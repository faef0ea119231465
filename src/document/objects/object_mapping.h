// Takes objects from the pixels of their image to those of the picture that they are drawn on.
#pragma once

#include <QPoint>
#include <vector>

#include "document/objects/object_record.h"

namespace qm {

struct Viewport;

struct ObjectMapping {
    const Viewport* View = nullptr;  // null: at 100 %, and nothing is out of view
    bool ZoomObjectsWidth = true;    // pens, and the last pixels of a picture, grow with the zoom
    int Factor = 1;                  // of supersampling

    double ZoomX() const;
    double ZoomY() const;
    QPoint ToTarget(QPoint point) const;
    QPoint ToBitmap(QPoint point) const;

    // The object's corners in the target; both belong to it, and they are not ordered.
    TRect Corners(const TIEVObjRecord& object) const;
    bool IsInView(const TRect& corners) const;
    int GetZoomedPenWidth(const TIEVObjRecord& object) const;
    // A polyline's points in the target.
    std::vector<QPoint> PolyDrawPoints(const TIEVObjRecord& polyline) const;
};

}  // namespace qm
