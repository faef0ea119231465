#include "document/objects/painting/paint_job.h"

#include "document/objects/object_geometry.h"
#include "imagecore/geometry/distances.h"
#include "platform/arithmetic.h"

namespace qm {

QPoint TruncOffset(QPointF offset) {
    return LimitCoordinates({Trunc(offset.x()), Trunc(offset.y())});
}

QPointF Direction(QPoint from, QPoint to) {
    return from == to ? QPointF(0, -1) : QPointF(to - from) / IEPointDistance(from, to);
}

}  // namespace qm
