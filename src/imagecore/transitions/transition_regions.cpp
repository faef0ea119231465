#include "imagecore/transitions/transition_regions.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <span>

#include "imagecore/transitions/transition_random.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

QRegion Unite(std::span<const QRegion> pieces) {
    if (pieces.size() < 2) return pieces.empty() ? QRegion() : pieces.front();
    const std::size_t half = pieces.size() / 2;
    return Unite(pieces.first(half)) | Unite(pieces.subspan(half));
}

Lane LaneOf(QSize reach, QSize frame, bool sideways) {
    return {{frame.width(), frame.height(), reach.width(), reach.height()}, sideways};
}

TRect Stripe(const Lane& lane, bool fromNear, int length, int position, int thickness) {
    const int start = fromNear ? 0 : lane.Full - length;
    return lane.Rect(start, position, start + length, position + thickness);
}

void AddBars(TComplexRegion& region, const Lane& lane, Bars kind) {
    if (kind == Bars::None) return;
    const int thickness = std::min(lane.Full, lane.Across) / 50 + 1;
    const bool evenFromNear = kind == Bars::Near || kind == Bars::NearThenFar;
    const bool oddFromNear = kind == Bars::Near || kind == Bars::FarThenNear || kind == Bars::Both;
    int oddLength = lane.Part - lane.Full;
    if (kind == Bars::Both) oddLength = lane.Part <= lane.Full ? lane.Part : 0;

    for (int even = 0; even < lane.Across; even += 2 * thickness) {
        region.AddRect(Stripe(lane, evenFromNear, std::min(lane.Part, lane.Full), even, thickness));
        region.AddRect(Stripe(lane, oddFromNear, oddLength, even + thickness, thickness));
    }
}

// The depth of the ragged zone at the front of shreds and speckles.
int FringeOf(const Lane& lane) {
    return lane.Part < lane.Full ? lane.Full / 10 : 0;
}

void AddShreds(TComplexRegion& region, const Lane& lane, Shreds kind) {
    if (kind == Shreds::None) return;
    const int pitch = std::min(lane.Full, lane.Across) / 200 + 1;
    const int thickness = pitch + lane.Across % pitch;
    const int jitter = FringeOf(lane);
    for (int position = 0; position < lane.Across; position += pitch) {
        const int length = lane.Part - jitter + RandomBelow(2 * jitter);
        if (kind == Shreds::Middle) {
            const int middle = lane.Full / 2;
            region.AddRect(lane.Rect(middle - length / 2, position, middle + length / 2, position + thickness));
        } else if (kind == Shreds::Both) {
            for (const bool near : {false, true}) region.AddRect(Stripe(lane, near, length / 2, position, thickness));
        } else {
            region.AddRect(Stripe(lane, kind == Shreds::Near, length, position, thickness));
        }
    }
}

}  // namespace

void TComplexRegion::AddRect(const TRect& rect) {
    if (!rect.IsEmpty()) Add(rect.ToQRect());
}

QRegion TComplexRegion::CreateRegion() const {
    return Unite(pieces_);
}

QRegion IETransitionBarsRegion(QSize reach, QSize frame, Bars horizontal, Bars vertical) {
    TComplexRegion region;
    AddBars(region, LaneOf(reach, frame, true), horizontal);
    AddBars(region, LaneOf(reach, frame, false), vertical);
    return region.CreateRegion();
}

QRegion IETransitionShredRegion(QSize reach, QSize frame, Shreds horizontal, Shreds vertical) {
    TComplexRegion region;
    AddShreds(region, LaneOf(reach, frame, true), horizontal);
    AddShreds(region, LaneOf(reach, frame, false), vertical);
    return region.CreateRegion();
}

QRegion IETransitionSpeckleRegion(QSize reach, QSize frame, Edge from) {
    const Lane lane = LaneOf(reach, frame, IsSideways(from));
    const int fringe = FringeOf(lane);
    const int size = std::max(fringe / 20, 2);
    const int denseCount = 3 * fringe / (4 * size);  // specks this close to the band are twice as likely

    TComplexRegion region;
    region.AddRect(Stripe(lane, IsNear(from), lane.Part, 0, lane.Across));
    for (int position = 0; position < lane.Across; position += size / 2) {
        for (int distance = fringe / size; distance > 0; --distance) {
            if (RandomBelow(distance) > (distance <= denseCount ? 1 : 0)) continue;
            const int tip = lane.Part + distance * size;
            const int start = IsNear(from) ? tip - size : lane.Full - tip;
            region.AddRect(lane.Rect(start, position, start + size, position + size));
        }
    }
    return region.CreateRegion();
}

QRegion IETransitionPolygonRegion(const QPolygon& points) {
    return {points, Qt::WindingFill};
}

QRegion IETransitionTriangleRegion(QPoint a, QPoint b, QPoint c) {
    return IETransitionPolygonRegion({a, b, c});
}

QRegion RoundRectRegion(const TRect& rect, QSize corner) {
    if (rect.IsEmpty()) return {};
    QPainterPath outline;
    outline.addRoundedRect(rect.ToQRect(), corner.width() / 2.0, corner.height() / 2.0);
    return IETransitionPolygonRegion(outline.toFillPolygon().toPolygon());
}

QRegion IETransitionPieRegion(QPoint center, int radius, double startAngle, double endAngle, int count) {
    QPolygon points{center};
    for (int k = 0; k < count; ++k) {
        const double angle = startAngle + k * (endAngle - startAngle) / count;
        points << center + QPoint(Round(radius * std::cos(angle)), Round(radius * std::sin(angle)));
    }
    return IETransitionPolygonRegion(points);
}

void IETransitionRotatePoints(QPolygon& points, QPoint center, double angle) {
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    for (QPoint& point : points) {
        const QPoint arm = point - center;
        point = center + QPoint(Round(arm.x() * cosine - arm.y() * sine), Round(arm.x() * sine + arm.y() * cosine));
    }
}

}  // namespace qm
