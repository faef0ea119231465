#include "document/objects/polyline_points.h"

#include "document/objects/object_geometry.h"
#include "imagecore/geometry/rectangles.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// Makes the object's rectangle, and the base rectangle, the bounding box of the points.
void UpdatePolylineBox(TIEVObjRecord& polyline) {
    const QPoint first = polyline.PolyPoints.front();
    TRect box{first.x(), first.y(), first.x(), first.y()};
    for (const QPoint point : polyline.PolyPoints) IEExtendRect(box, point);
    polyline.SetRect(box);
    polyline.PolyBaseRect = box;
}

}  // namespace

void AddPolylinePoint(TIEVObjRecord& polyline, QPoint point) {
    if (!polyline.PolyPoints.empty() && polyline.PolyPoints.back() == point) return;
    polyline.PolyPoints.push_back(point);
    polyline.PolyBaseRect = polyline.Rect();
    IEExtendRect(polyline.PolyBaseRect, point);
    polyline.SetRect(polyline.PolyBaseRect);
}

void SetPolylinePoints(TIEVObjRecord& polyline, std::span<const QPoint> points) {
    const std::vector<QPoint> given(points.begin(), points.end());  // they may be the object's own
    polyline.PolyPoints.clear();
    polyline.PolyBaseRect = {};
    polyline.SetRect(TIEVObjRecord::kNoExtent);
    for (const QPoint point : given) AddPolylinePoint(polyline, point);
}

QPointF GetPolylineRatios(const TIEVObjRecord& polyline) {
    const auto ratio = [](double extent, int baseExtent) { return baseExtent == 0 ? 1.0 : extent / baseExtent; };
    return {ratio(polyline.x2 - polyline.x1, polyline.PolyBaseRect.Width()),
            ratio(polyline.y2 - polyline.y1, polyline.PolyBaseRect.Height())};
}

std::vector<QPoint> ScaledPolylinePoints(const TIEVObjRecord& polyline) {
    const QPointF ratios = GetPolylineRatios(polyline);
    std::vector<QPoint> points = polyline.PolyPoints;
    for (QPoint& point : points) {
        const QPoint offset = point - polyline.PolyBaseRect.TopLeft();
        point = polyline.Start() + QPoint(LimitCoordinate(Round(offset.x() * ratios.x())),
                                          LimitCoordinate(Round(offset.y() * ratios.y())));
    }
    return points;
}

// The box of an edited polyline is worked out anew, so its points first take the places where they are shown.
void MovePolylinePoint(TIEVObjRecord& polyline, int index, QPoint step) {
    if (index < 0 || index >= std::ssize(polyline.PolyPoints)) return;
    polyline.PolyPoints = ScaledPolylinePoints(polyline);
    polyline.PolyPoints[index] += step;
    UpdatePolylineBox(polyline);
}

bool RemovePolylinePoint(TIEVObjRecord& polyline, int index) {
    if (index < 0 || index >= std::ssize(polyline.PolyPoints) || polyline.PolyPoints.size() <= 2) return false;
    polyline.PolyPoints = ScaledPolylinePoints(polyline);
    polyline.PolyPoints.erase(polyline.PolyPoints.begin() + index);
    UpdatePolylineBox(polyline);
    return true;
}

void InsertPolylinePoint(TIEVObjRecord& polyline, int index, QPoint point) {
    if (index < 0 || index > std::ssize(polyline.PolyPoints)) return;
    const auto toBase = [](int position, int baseStart, int start, double ratio) {
        return ratio == 0 ? baseStart : LimitCoordinate(Round((position + baseStart * ratio - start) / ratio));
    };
    const QPointF ratios = GetPolylineRatios(polyline);
    polyline.PolyPoints.emplace(polyline.PolyPoints.begin() + index,
                                toBase(point.x(), polyline.PolyBaseRect.Left, polyline.x1, ratios.x()),
                                toBase(point.y(), polyline.PolyBaseRect.Top, polyline.y1, ratios.y()));
}

}  // namespace qm
