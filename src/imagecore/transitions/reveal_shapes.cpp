#include "imagecore/transitions/reveal_shapes.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/arithmetic.h"
#include "platform/scoped.h"

namespace qm::transitions {
namespace {

constexpr double kPi = std::numbers::pi;

QSize SizeOf(const TransitionFrame& frame) {
    return {frame.W, frame.H};
}

QSize ReachOf(const TransitionFrame& frame) {
    return {frame.PW, frame.PH};
}

TRect Around(QPoint center, int halfWidth, int halfHeight) {
    return TRect::Sized(center.x(), center.y(), 0, 0).Inflated(halfWidth, halfHeight);
}

QRegion Outside(const TransitionFrame& frame, const QRegion& region) {
    return QRegion(frame.Frame().ToQRect()) - region;
}

// Counts from the corner into the frame.
QPoint FromCorner(const TransitionFrame& frame, Corner corner, int x, int y) {
    const bool isLeft = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    const bool isTop = corner == Corner::TopLeft || corner == Corner::TopRight;
    return {isLeft ? x : frame.W - x, isTop ? y : frame.H - y};
}

// A triangle that stands on the middle of an edge, its base reaching `before` and `after` from there.
QRegion Wedge(const TransitionFrame& frame, Edge edge, int height, int before, int after) {
    const Lane lane(frame, IsSideways(edge));
    const int base = IsNear(edge) ? 0 : lane.Full;
    const int middle = lane.Across / 2;
    return IETransitionTriangleRegion(lane.Point(base, middle - before),
                                      lane.Point(IsNear(edge) ? height : lane.Full - height, middle),
                                      lane.Point(base, middle + after));
}

QRegion Wedge(const TransitionFrame& frame, Edge edge, int height, int halfBase) {
    return Wedge(frame, edge, height, halfBase, halfBase);
}

// Four wedges from the middles of the edges, `reach` long in all; their tips meet in the middle of the frame when it
// is the frame's size, even where the frame has no middle pixel.
QRegion FourWedges(const TransitionFrame& frame, QSize reach) {
    const int left = reach.width() / 2;
    const int top = reach.height() / 2;
    const int right = SecondHalf(reach.width());
    const int bottom = SecondHalf(reach.height());
    return Wedge(frame, Edge::Left, left, top, bottom) | Wedge(frame, Edge::Right, right, top, bottom) |
           Wedge(frame, Edge::Top, top, left, right) | Wedge(frame, Edge::Bottom, bottom, left, right);
}

// The diamond whose corners touch the edges of `box` level with `center`.
QRegion DiamondIn(const TRect& box, QPoint center) {
    if (box.IsEmpty()) return {};
    return IETransitionPolygonRegion(
        {{box.Left, center.y()}, {center.x(), box.Top}, {box.Right, center.y()}, {center.x(), box.Bottom}});
}

QRegion DiamondAround(QPoint center, int halfWidth, int halfHeight) {
    return DiamondIn(Around(center, halfWidth, halfHeight), center);
}

// What has still to close on the middle of the frame: at first it reaches half the frame beyond each edge, at the
// end it is gone. It is centred on the true middle, which lies between two pixels where a side is odd, so that
// neither the near nor the far edge of the frame touches it at the start.
TRect ClosingHole(const TransitionFrame& frame) {
    if (frame.PW >= frame.W || frame.PH >= frame.H) return {};
    const int x = SecondHalf(frame.W);
    const int y = SecondHalf(frame.H);
    return {frame.PW - x, frame.PH - y, frame.W + x - frame.PW, frame.H + y - frame.PH};
}

// Unites the shapes at the centres of the cells that tile `area`; a cell is twice `half` in size.
QRegion Grid(QSize area, QSize half, auto shapeAt) {
    TComplexRegion region;
    for (int y = 0; y < area.height(); y += 2 * half.height()) {
        for (int x = 0; x < area.width(); x += 2 * half.width()) {
            region.Add(shapeAt(QPoint(x + half.width(), y + half.height())));
        }
    }
    return region.CreateRegion();
}

int HalfCell(const TransitionFrame& frame, int divisor) {
    return std::min(frame.W, frame.H) / divisor + 1;
}

// A whole turn over the run.
double TurnOf(const TransitionFrame& frame, Spin spin) {
    return static_cast<int>(spin) * frame.Percent * kPi / 50;
}

// `arms` count from the frame's centre.
QRegion Turned(const TransitionFrame& frame, QPolygon arms, QPoint pivot, Spin spin) {
    arms.translate(frame.Center());
    IETransitionRotatePoints(arms, pivot, TurnOf(frame, spin));
    return IETransitionPolygonRegion(arms);
}

// PW x PH, which is the whole frame at the end.
QPolygon GrownRectangle(const TransitionFrame& frame) {
    const int left = -frame.PW / 2;
    const int top = -frame.PH / 2;
    const int right = SecondHalf(frame.PW);
    const int bottom = SecondHalf(frame.PH);
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

}  // namespace

void Reveal(const TransitionFrame& frame, const QRegion& region) {
    const ScopedValue clip(frame.Canvas.Clip, region);
    frame.Canvas.Draw(0, 0, frame.Next);
}

QRegion SlidingBars(const TransitionFrame& frame, Bars horizontal, Bars vertical) {
    const int sets = horizontal == Bars::Both || vertical == Bars::Both ? 1 : 2;
    return IETransitionBarsRegion(ReachOf(frame) * sets, SizeOf(frame), horizontal, vertical);
}

QRegion CrossedBars(const TransitionFrame& frame) {
    return SlidingBars(frame, Bars::Far, Bars::Far) & SlidingBars(frame, Bars::Near, Bars::Near);
}

QRegion Shredded(const TransitionFrame& frame, Shreds horizontal, Shreds vertical) {
    return IETransitionShredRegion(ReachOf(frame), SizeOf(frame), horizontal, vertical);
}

QRegion Speckled(const TransitionFrame& frame, Edge from) {
    return IETransitionSpeckleRegion(ReachOf(frame), SizeOf(frame), from);
}

QRegion Blinds(const TransitionFrame& frame, Axis slats) {
    const Lane lane(frame, slats == Qt::Vertical);
    const int half = lane.Full / 40 + 1;
    const int open = MulDiv(half, frame.Percent, 100);
    TComplexRegion region;
    for (int start = 0; start < lane.Full; start += 2 * half) region.AddRect(lane.Band(start + half - open, 2 * open));
    return region.CreateRegion();
}

QRegion UnevenBlinds(const TransitionFrame& frame, Edge from) {
    const Lane lane(frame, IsSideways(from));
    const int open = MulDiv(lane.Part, frame.Percent, 100);
    TComplexRegion region;
    for (int distance = 0; lane.Part > 0 && distance < lane.Full; distance += lane.Part) {
        region.AddRect(lane.Band(IsNear(from) ? distance : lane.Full - distance - open, open));
    }
    return region.CreateRegion();
}

QRegion Lattice(const TransitionFrame& frame, Edge from) {
    const Lane across(frame, !IsSideways(from));
    // At least a pixel, or a thin frame would never be revealed.
    const int half = std::max(across.Full / 20, 1);
    if (across.PartAcross == 0) return {};
    const int open = MulDiv(half, frame.Percent, 100);
    TComplexRegion region;
    for (int middle = -half; middle < across.Full; middle += 3 * half) {
        region.AddRect(across.Band(middle - open, 2 * open));
    }
    region.Add(UnevenBlinds(frame, from));
    return region.CreateRegion();
}

QRegion GrowingSquares(const TransitionFrame& frame) {
    const int half = HalfCell(frame, 10);
    const int size = MulDiv(half, frame.Percent, 100);
    return Grid(SizeOf(frame), {half, half}, [&](QPoint at) { return Around(at, size, size).ToQRect(); });
}

QRegion GrowingTriangles(const TransitionFrame& frame) {
    const QSize half(frame.W / 10 + 1, frame.H / 10 + 1);
    const int x = MulDiv(half.width(), frame.Percent, 50);
    const int y = MulDiv(half.height(), frame.Percent, 50);
    return Grid({frame.W, frame.H + half.height()}, half, [&](QPoint at) {
        return IETransitionTriangleRegion(at + QPoint(-x, -y), at + QPoint(0, y), at + QPoint(x, -y));
    });
}

QRegion GrowingCircles(const TransitionFrame& frame) {
    const int half = HalfCell(frame, 10);
    const int radius = MulDiv(3 * half, frame.Percent, 200);
    const QRegion circle(Around({}, radius, radius).ToQRect(), QRegion::Ellipse);
    return Grid(SizeOf(frame), {half, half}, [&](QPoint at) { return circle.translated(at); });
}

QRegion GrowingDiamonds(const TransitionFrame& frame) {
    const int half = HalfCell(frame, 10);
    const int size = MulDiv(half, frame.Percent, 50);
    return Grid(SizeOf(frame), {half, half}, [&](QPoint at) { return DiamondAround(at, size, size); });
}

QRegion CornerTriangles(const TransitionFrame& frame) {
    if (frame.W == 0 || frame.H == 0) return {};
    const int cells = std::max(MulDiv(std::max(frame.W, frame.H), frame.Density, 90) / 2, 1);
    // At least a pixel on a thin frame, and where the cells do not divide the frame evenly, one more row and column
    // covers the rest; the triangles grow to the size of a cell.
    const QSize cell(std::max(frame.W / cells, 1), std::max(frame.H / cells, 1));
    const int x = static_cast<int>(std::int64_t{frame.PW} * cell.width() / frame.W);
    const int y = static_cast<int>(std::int64_t{frame.PH} * cell.height() / frame.H);
    const QRegion triangle = IETransitionTriangleRegion({-x, -y}, {x, -y}, {-x, y});
    TComplexRegion region;
    for (int row = 0; row <= CeilDiv(frame.H, cell.height()); ++row) {
        for (int column = 0; column <= CeilDiv(frame.W, cell.width()); ++column) {
            region.Add(triangle.translated(column * cell.width(), row * cell.height()));
        }
    }
    return region.CreateRegion();
}

// Every frame of a run replays the same numbers, so a square that has appeared stays.
QRegion RandomSquares(const TransitionFrame& frame) {
    QRandomGenerator numbers(static_cast<quint32>(qHash(frame.Next.GetScanLine(0))));
    const int half = HalfCell(frame, 20);
    return Grid(SizeOf(frame), {half, half}, [&](QPoint at) {
        return frame.Percent > numbers.bounded(100) ? Around(at, half, half).ToQRect() : QRect();
    });
}

QRegion CurveFromEdge(const TransitionFrame& frame, Edge from) {
    const Lane lane(frame, IsSideways(from));
    const int start = IsNear(from) ? -2 * lane.Full : lane.Full - 2 * lane.Part;
    const int end = IsNear(from) ? 2 * lane.Part : 3 * lane.Full;
    return RoundRectRegion(lane.Rect(start, 0, end, lane.Across + 1), {2 * lane.Full, 2 * lane.Full});
}

QRegion CurveFromCorner(const TransitionFrame& frame, Corner from) {
    const QPoint back = FromCorner(frame, from, -frame.W, -frame.H);
    const QPoint front = FromCorner(frame, from, 3 * frame.PW / 2, 3 * frame.PH / 2);
    return RoundRectRegion(TRect{back.x(), back.y(), front.x(), front.y()}.Ordered(), SizeOf(frame) * 2);
}

QRegion Circle(const TransitionFrame& frame, Flow flow) {
    const QPoint center = frame.Center();
    if (flow == Flow::FromCenter) {
        return RoundRectRegion(Around(center, frame.PW, frame.PH), {9 * frame.PW / 5, 9 * frame.PH / 5});
    }
    return Outside(frame,
                   RoundRectRegion(ClosingHole(frame), {9 * (frame.W - frame.PW) / 5, 9 * (frame.H - frame.PH) / 5}));
}

QRegion Sweep(const TransitionFrame& frame, Spin spin) {
    constexpr double kUp = -kPi / 2;
    const QPoint center = frame.Center();
    // Twice the way to the far corner: then only the two straight edges of the pie fall inside the frame, and neither
    // the chords of its arc nor the rounding of their ends can cut a corner off.
    const int radius = 2 * Ceil(std::hypot(SecondHalf(frame.W), SecondHalf(frame.H)));
    return IETransitionPieRegion(center, radius, kUp, kUp + TurnOf(frame, spin), frame.Percent);
}

QRegion Diagonal(const TransitionFrame& frame, Corner from) {
    return IETransitionTriangleRegion(FromCorner(frame, from, 0, 0), FromCorner(frame, from, 2 * frame.PW, 0),
                                      FromCorner(frame, from, 0, 2 * frame.PH));
}

QRegion DiagonalSweep(const TransitionFrame& frame, Spin spin) {
    const Lane lane(frame, spin == Spin::CounterClockwise);
    const QPoint edgeEnd = lane.Point(0, lane.Across);
    const QPoint front = lane.Point(lane.Part, lane.Across);
    const QPoint opposite(frame.W, frame.H);
    return IETransitionTriangleRegion(edgeEnd, {0, 0}, front) |
           IETransitionTriangleRegion(opposite - edgeEnd, opposite, opposite - front);
}

QRegion Starburst(const TransitionFrame& frame, Spin spin) {
    QRegion region;
    for (const Corner corner : {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}) {
        const bool sideways = (corner == Corner::TopLeft || corner == Corner::BottomRight) == (spin == Spin::Clockwise);
        const QPoint front = FromCorner(frame, corner, sideways ? frame.PW : 0, sideways ? 0 : frame.PH);
        region |= IETransitionTriangleRegion(frame.Center(), FromCorner(frame, corner, 0, 0), front);
    }
    return region;
}

QRegion Arrow(const TransitionFrame& frame, Edge from) {
    const Lane lane(frame, IsSideways(from));
    return Wedge(frame, from, 2 * lane.Part, lane.PartAcross);
}

QRegion BowTie(const TransitionFrame& frame, Axis axis) {
    if (axis == Qt::Vertical) return Arrow(frame, Edge::Top) | Arrow(frame, Edge::Bottom);
    return Wedge(frame, Edge::Left, frame.PW, frame.PH) | Wedge(frame, Edge::Right, frame.PW, frame.PH);
}

QRegion DiagonalCross(const TransitionFrame& frame, Flow flow) {
    if (flow == Flow::ToCenter) return FourWedges(frame, ReachOf(frame));
    return Outside(frame, FourWedges(frame, SizeOf(frame) - ReachOf(frame)));
}

QRegion Diamond(const TransitionFrame& frame, Flow flow) {
    const QPoint center = frame.Center();
    if (flow == Flow::FromCenter) return DiamondAround(center, frame.PW, frame.PH);
    return Outside(frame, DiamondIn(ClosingHole(frame), center));
}

QRegion DiagonalBox(const TransitionFrame& frame) {
    const QPoint center = frame.Center();
    const int left = frame.PW / 2;
    const int top = frame.PH / 2;
    const int right = SecondHalf(frame.PW);
    const int bottom = SecondHalf(frame.PH);
    const auto diamond = [&](int x1, int y1, int x2, int y2) {
        return IETransitionPolygonRegion({{x1, center.y()}, {center.x(), y1}, {x2, center.y()}, {center.x(), y2}});
    };
    return diamond(-left, -top, frame.W + right, frame.H + bottom) -
           diamond(left, top, frame.W - right, frame.H - bottom);
}

QRegion Zigzag(const TransitionFrame& frame, Axis axis) {
    constexpr int kTeeth = 12;
    const Lane lane(frame, axis == Qt::Horizontal);
    const int tooth = lane.Across / 10;
    const int shift = MulDiv(tooth, frame.Percent, 100);
    const int before = shift + lane.PartAcross / 2;
    const int after = shift + SecondHalf(lane.PartAcross);
    // A tenth of the frame apart, or more where that would leave the far edge behind the last point.
    const int spacing = std::max(lane.Full / 10, CeilDiv(lane.Full, kTeeth - 1));
    QPolygon outline;
    for (int k = 0; k < kTeeth; ++k) {
        const int along = k * spacing;
        const int middle = lane.Across / 2 + (k % 2 == 0 ? tooth : -tooth);
        outline.append(lane.Point(along, middle - before));
        outline.prepend(lane.Point(along, middle + after));
    }
    return IETransitionPolygonRegion(outline);
}

QRegion TurningRectangle(const TransitionFrame& frame, Spin spin) {
    return Turned(frame, GrownRectangle(frame), frame.Center(), spin);
}

QRegion TurningStar(const TransitionFrame& frame, Spin spin) {
    const QPolygon waist = GrownRectangle(frame);
    const QPoint across(2 * frame.PW, 0);
    const QPoint down(0, 2 * frame.PH);
    return Turned(frame, {-across, waist[0], -down, waist[1], across, waist[2], down, waist[3]}, frame.Center(), spin);
}

QRegion SpirallingRectangle(const TransitionFrame& frame, Spin spin) {
    return Turned(frame, GrownRectangle(frame), {frame.PW, frame.PH}, spin);
}

}  // namespace qm::transitions
