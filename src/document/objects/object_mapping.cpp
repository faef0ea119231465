#include "document/objects/object_mapping.h"

#include <algorithm>

#include "document/objects/object_geometry.h"
#include "document/objects/polyline_points.h"
#include "document/viewport/viewport.h"
#include "imagecore/geometry/rectangles.h"
#include "platform/arithmetic.h"

namespace qm {

double ObjectMapping::ZoomX() const {
    return (View ? View->X.ZoomRatio() : 1.0) * Factor;
}

double ObjectMapping::ZoomY() const {
    return (View ? View->Y.ZoomRatio() : 1.0) * Factor;
}

QPoint ObjectMapping::ToTarget(QPoint point) const {
    return LimitCoordinates(View ? View->BitmapToScreen(point) : point) * Factor;
}

QPoint ObjectMapping::ToBitmap(QPoint point) const {
    const QPoint unscaled(point.x() / Factor, point.y() / Factor);
    return View ? View->ScreenToBitmap(unscaled) : unscaled;
}

TRect ObjectMapping::Corners(const TIEVObjRecord& object) const {
    const QPoint start = ToTarget(object.Start());
    QPoint end = ToTarget(object.End());
    if (object.Kind == iokBitmap && ZoomObjectsWidth) {
        const QPoint beyond = ToTarget(object.End() + QPoint(1, 1));
        if (ZoomX() != 1.0) end.setX(beyond.x() - 1);
        if (ZoomY() != 1.0) end.setY(beyond.y() - 1);
    }
    return {start.x(), start.y(), end.x(), end.y()};
}

bool ObjectMapping::IsInView(const TRect& corners) const {
    if (!View) return true;
    const TRect image = View->ImageRect();
    return IERectsIntersect(corners,
                            {image.Left * Factor, image.Top * Factor, image.Right * Factor, image.Bottom * Factor});
}

int ObjectMapping::GetZoomedPenWidth(const TIEVObjRecord& object) const {
    if (!ZoomObjectsWidth) return object.PenWidth;
    return LimitCoordinate(Ceil(std::max(1.0, std::min(ZoomX(), ZoomY()) * object.PenWidth)));
}

std::vector<QPoint> ObjectMapping::PolyDrawPoints(const TIEVObjRecord& polyline) const {
    std::vector<QPoint> points = ScaledPolylinePoints(polyline);
    for (QPoint& point : points) point = ToTarget(point);
    return points;
}

}  // namespace qm
