#include "document/objects/object_geometry.h"

#include <algorithm>
#include <cstdlib>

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

int GetAnglePointCount(const TIEVObjRecord& angle) {
    return static_cast<int>(std::ranges::find_if_not(angle.AnglePoints, IsPlaced) - angle.AnglePoints.begin());
}

TRect GetAngleBox(const TIEVObjRecord::Angle& points) {
    const auto [first, vertex, second] = points;
    return TRect::Sized(vertex.x(), vertex.y(), 0, 0)
        .Inflated(std::abs(std::max(first.x(), second.x()) - vertex.x()),
                  std::abs(std::max(first.y(), second.y()) - vertex.y()));
}

}  // namespace qm
