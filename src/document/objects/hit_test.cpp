#include "document/objects/hit_test.h"

#include <algorithm>
#include <cstdlib>
#include <ranges>

#include "document/objects/object_geometry.h"
#include "document/objects/polyline_points.h"
#include "document/viewport/viewport.h"
#include "imagecore/bitmap/bitmap.h"
#include "imagecore/geometry/distances.h"
#include "imagecore/geometry/rectangles.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr double kTransparentPixelDistance = 1000;

double LineDistance(const TIEVObjRecord& line, QPoint point) {
    const double toAxis = IEDistPointToSegment(point, line.Start(), line.End());
    const double toLine = line.PenWidth > 1 ? std::max(0.0, toAxis - line.PenWidth / 2.0) : toAxis;
    return line.Kind == iokLineLabel ? std::min(toLine, IEDistPointToRectFrame(point, line.LabelRect, true, 1))
                                     : toLine;
}

double BitmapObjectDistance(const TIEVObjRecord& object, const TIEBitmap* picture, QPoint point) {
    const double distance = IEDistPointToRectFrame(point, object.Rect(), true, object.PenWidth);
    if (distance != 0 || !picture || picture->IsEmpty() || !picture->HasAlphaChannel()) return distance;
    const auto pixelAt = [](int offset, double extent, int pixels) {
        return std::clamp(Round(offset / (extent / pixels)), 0, pixels - 1);
    };
    const int x = pixelAt(point.x() - object.x1, object.x2 - object.x1, picture->GetWidth());
    const int y = pixelAt(point.y() - object.y1, object.y2 - object.y1, picture->GetHeight());
    return picture->GetAlphaPixel(x, y) != 0 ? 0 : kTransparentPixelDistance;
}

double PolylineDistance(const TIEVObjRecord& polyline, QPoint point) {
    const QPointF ratios = GetPolylineRatios(polyline);
    const PointMapping stretch{polyline.PolyBaseRect.TopLeft(), polyline.Start(), ratios.x(), ratios.y()};
    const bool filled = polyline.PolyClosed && polyline.BrushStyle != bsClear;
    if (filled && IEPointInScaledPolygon(point, polyline.PolyPoints, stretch)) return 0;
    return IEDistPointToPolyline(point, polyline.PolyPoints, stretch, polyline.PenWidth, polyline.PolyClosed);
}

// A view without a size counts as showing everything.
TRect VisibleArea(const Viewport& viewport) {
    const auto start = [](const ViewAxis& axis) { return Trunc(axis.Origin * axis.InvZoomRatio()); };
    const auto end = [](const ViewAxis& axis) {
        const int edge = Trunc((axis.Origin + axis.DrawSize) * axis.InvZoomRatio());
        return edge != 0 ? edge : std::numeric_limits<int>::max();
    };
    return {start(viewport.X), start(viewport.Y), end(viewport.X), end(viewport.Y)};
}

std::vector<QPoint> SelectedPolylinePoints(const ObjectStore& objects, const ObjectMapping& mapping) {
    const int hobj = SoleSelectedPolyline(objects);
    return hobj == iehNone ? std::vector<QPoint>() : mapping.PolyDrawPoints(objects[hobj]);
}

}  // namespace

double ObjectDistance(const ObjectStore& objects, const TIEVObjRecord& object, QPoint point) {
    const bool filled = object.BrushStyle != bsClear;
    switch (object.Kind) {
        case iokLine:
        case iokLineLabel: return LineDistance(object, point);
        case iokRuler: return IEDistPointToSegment(point, object.Start(), object.End());
        case iokEllipse: return IEDistPointToEllipse(point, object.Rect(), filled, object.PenWidth);
        case iokArc: return IEDistPointToEllipse(point, object.Rect(), false, object.PenWidth);
        case iokBitmap: return BitmapObjectDistance(object, objects.PictureOf(object), point);
        case iokPolyline: return PolylineDistance(object, point);
        case iokAngle:
            return IEDistPointToPolyline(point, std::span(object.AnglePoints).first(GetAnglePointCount(object)), {}, 1,
                                         false);
        case iokBox: return IEDistPointToRectFrame(point, object.Rect(), filled, object.PenWidth);
        case iokText:
        case iokMemo:
        case iokExtension: return IEDistPointToRectFrame(point, object.Rect(), true, object.PenWidth);
        default: return -1;
    }
}

ObjectHit FindNearestObject(const ObjectStore& objects, const Viewport& viewport, QPoint point, bool selectableOnly,
                            int maxDistance) {
    const TRect visible = VisibleArea(viewport);
    ObjectHit nearest;
    for (const int hobj : objects.DrawOrder() | std::views::reverse) {
        const TIEVObjRecord& object = objects[hobj];
        if (!object.ObjFlags.Has(ievsVisible) || (selectableOnly && !object.ObjFlags.Has(ievsSelectable))) continue;
        if (!IERectsIntersect(object.Rect(), visible)) continue;
        const double distance = ObjectDistance(objects, object, point);
        if (distance < nearest.Distance) nearest = {hobj, distance};
    }
    if (maxDistance >= 0 && nearest.Distance > maxDistance * viewport.X.InvZoomRatio()) nearest.Handle = iehAll;
    return nearest;
}

int SoleSelectedPolyline(const ObjectStore& objects) {
    const auto& selected = objects.SelObjects();
    return selected.size() == 1 && objects[selected.front()].Kind == iokPolyline ? selected.front() : iehNone;
}

int FindPolylinePointAt(const ObjectStore& objects, const ObjectMapping& mapping, QPoint position) {
    constexpr int kReach = 3;
    const auto points = SelectedPolylinePoints(objects, mapping);
    const auto found = std::ranges::find_if(points, [&](QPoint point) {
        return std::abs(point.x() - position.x()) <= kReach && std::abs(point.y() - position.y()) <= kReach;
    });
    return found == points.end() ? -1 : static_cast<int>(found - points.begin());
}

int FindPolylineSegmentAt(const ObjectStore& objects, const ObjectMapping& mapping, QPoint position) {
    constexpr double kReach = 1.5;
    const auto points = SelectedPolylinePoints(objects, mapping);
    if (points.empty()) return -1;
    const int count = static_cast<int>(points.size());
    const int segments = objects[objects.SelObjects().front()].PolyClosed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        if (IEDistPointToSegment(position, points[i], points[(i + 1) % count]) < kReach) return i;
    }
    return -1;
}

}  // namespace qm
