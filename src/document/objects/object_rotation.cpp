#include "document/objects/object_rotation.h"

#include <cmath>
#include <numbers>
#include <span>

#include "document/objects/object_geometry.h"
#include "document/objects/object_store.h"
#include "imagecore/bitmap/bitmap.h"
#include "imagecore/rotate/rotate.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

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
    // As every stream that is read back keeps it, an undo or a project brings back the same record.
    if (!object.HasDirection()) OrderCorners(object);
    if (object.Kind == iokPolyline) {
        for (QPoint& point : object.PolyPoints) point = rotate(point);
        object.PolyBaseRect = rotate(object.PolyBaseRect);
    }
    if (object.Kind == iokAngle) {
        for (QPoint& point : std::span(object.AnglePoints).first(GetAnglePointCount(object))) point = rotate(point);
    }
}

}  // namespace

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
