#include "document/objects/object_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/objects/object_store.h"
#include "imagecore/bitmap/bitmap.h"
#include "imagecore/geometry/rectangles.h"
#include "imagecore/rotate/rotate.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

bool IsPlaced(QPoint point) {
    return point.x() != TIEVObjRecord::kUnplaced;
}

bool IsOneOf(TIEVGrip grip, std::initializer_list<TIEVGrip> grips) {
    return std::ranges::find(grips, grip) != grips.end();
}

void KeepProportions(TIEVObjRecord& object, TIEVGrip grip) {
    const double startWidth = object.DragStartRect.Width();
    const double startHeight = object.DragStartRect.Height();
    if (startWidth == 0 || startHeight == 0) return;
    if (IsOneOf(grip, {ievgTop, ievgBottom})) {
        const double width = (object.y2 - object.y1) * startWidth / startHeight;
        if (width == 0) return;
        if (grip == ievgTop) {
            object.x1 = LimitCoordinate(Round(object.x2 - width));
        } else {
            object.x2 = LimitCoordinate(Round(object.x1 + width));
        }
        return;
    }
    const double height = (object.x2 - object.x1) * startHeight / startWidth;
    if (height == 0) return;
    if (IsOneOf(grip, {ievgTopLeft, ievgTopRight})) {
        object.y1 = LimitCoordinate(Round(object.y2 - height));
    } else {
        object.y2 = LimitCoordinate(Round(object.y1 + height));
    }
}

// Makes the object's rectangle, and the base rectangle, the bounding box of the points.
void UpdatePolylineBox(TIEVObjRecord& polyline) {
    const QPoint first = polyline.PolyPoints.front();
    TRect box{first.x(), first.y(), first.x(), first.y()};
    for (const QPoint point : polyline.PolyPoints) IEExtendRect(box, point);
    polyline.SetRect(box);
    polyline.PolyBaseRect = box;
}

class Rotation {
public:
    Rotation(QPoint center, double degrees)
        : center_(center),
          cos_(std::cos(degrees * std::numbers::pi / 180)),
          sin_(std::sin(degrees * std::numbers::pi / 180)) {}

    QPoint operator()(QPoint point) const {
        const QPoint offset = point - center_;
        return center_ +
               QPoint(Round(offset.x() * cos_ + offset.y() * sin_), Round(offset.y() * cos_ - offset.x() * sin_));
    }

    TRect operator()(const TRect& rect) const {
        const QPoint start = (*this)(rect.TopLeft());
        const QPoint end = (*this)(QPoint(rect.Right, rect.Bottom));
        return {start.x(), start.y(), end.x(), end.y()};
    }

private:
    QPoint center_;
    double cos_;
    double sin_;
};

QPoint RotationCenter(const TIEVObjRecord& object, TIERotateCenter center, double angle, QSize imageSize) {
    if (center == ierObject) return {(object.x1 + object.x2) / 2, (object.y1 + object.y2) / 2};
    const int halfWidth = imageSize.width() / 2;
    const int halfHeight = imageSize.height() / 2;
    switch ((Trunc(angle) % 360 + 360) % 360) {
        case 90: return {halfWidth, halfWidth};
        case 270: return {halfHeight, halfHeight};
        default: return {halfWidth, halfHeight};
    }
}

void RotateObjectPoints(TIEVObjRecord& object, const Rotation& rotate) {
    object.SetRect(rotate(object.Rect()));
    if (!object.HasDirection() && object.Kind != iokAngle) OrderCorners(object);
    if (object.Kind == iokPolyline) {
        for (QPoint& point : object.PolyPoints) point = rotate(point);
        object.PolyBaseRect = rotate(object.PolyBaseRect);
    }
    if (object.Kind == iokAngle) {
        for (QPoint& point : std::span(object.AnglePoints).first(GetAnglePointCount(object))) point = rotate(point);
    }
}

}  // namespace

void OrderCorners(TIEVObjRecord& object) {
    object.SetRect(object.Rect().Ordered());
}

void MoveObjectBy(TIEVObjRecord& object, QPoint step) {
    object.SetRect(object.Rect().Translated(step.x(), step.y()));
    if (object.Kind != iokAngle) return;
    for (QPoint& point : object.AnglePoints) {
        if (IsPlaced(point)) point += step;
    }
}

void ResizeObjectByGrip(TIEVObjRecord& object, TIEVGrip grip, QPoint step, bool keepRatio) {
    if (grip == ievgNone || grip == ievgMove) return;
    if (grip >= ievgAngleStart) {
        object.AnglePoints.at(grip - ievgAngleStart) += step;
        return;
    }
    if (IsOneOf(grip, {ievgTopLeft, ievgBottomLeft, ievgLeft})) object.x1 += step.x();
    if (IsOneOf(grip, {ievgTopRight, ievgBottomRight, ievgRight})) object.x2 += step.x();
    if (IsOneOf(grip, {ievgTopLeft, ievgTopRight, ievgTop})) object.y1 += step.y();
    if (IsOneOf(grip, {ievgBottomLeft, ievgBottomRight, ievgBottom})) object.y2 += step.y();
    if (keepRatio) KeepProportions(object, grip);
}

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

int GetAnglePointCount(const TIEVObjRecord& angle) {
    return static_cast<int>(std::ranges::find_if_not(angle.AnglePoints, IsPlaced) - angle.AnglePoints.begin());
}

TRect GetAngleBox(const TIEVObjRecord::Angle& points) {
    const auto [first, vertex, second] = points;
    return TRect::Sized(vertex.x(), vertex.y(), 0, 0)
        .Inflated(std::abs(std::max(first.x(), second.x()) - vertex.x()),
                  std::abs(std::max(first.y(), second.y()) - vertex.y()));
}

void RotateObject(ObjectStore& objects, int hobj, TIERotateCenter center, double angle, QSize imageSize) {
    TIEVObjRecord& object = objects[hobj];
    if (TIEBitmap* picture = object.Kind == iokBitmap ? objects.OwnPictureOf(hobj) : nullptr) {
        picture->GetAlphaChannel();  // so that the uncovered corners become transparent
        RotateWithAlpha(*picture, angle, true, ierFast, clBlack);
    }
    if (object.Kind == iokText && object.LogFont) {
        object.LogFont->lfEscapement = ClampInt(std::int64_t{object.LogFont->lfEscapement} + Trunc(angle * 10));
    }
    RotateObjectPoints(object, Rotation(RotationCenter(object, center, angle, imageSize), angle));
}

}  // namespace qm
