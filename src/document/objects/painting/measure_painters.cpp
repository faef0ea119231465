#include "document/objects/painting/measure_painters.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "document/objects/object_geometry.h"
#include "document/text/memo_layout.h"
#include "imagecore/geometry/angles.h"
#include "imagecore/geometry/distances.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr int kTextReach = 15;

// An instrument keeps its pen width at every zoom, and takes its font's height for a size in points.
void PrepareInstrument(PaintJob& job) {
    job.Canvas.Pen.SetMode(pmCopy);
    job.Canvas.Pen.SetColor(job.Object.PenColor);
    job.Canvas.Pen.SetStyle(psSolid);
    job.Canvas.Pen.SetWidth(static_cast<float>(job.Object.PenWidth * job.Options.Mapping.Factor));
    job.Canvas.Brush.SetStyle(bsClear);
    const TFont own = job.Object.Font();
    TFont& font = job.Canvas.GetFont();
    font = {.Name = own.Name, .Color = own.Color, .Charset = own.Charset, .Antialias = own.Antialias};
    font.SetSize(std::max(3, std::abs(ScaledFontHeight(own.Height, job.ZoomY()))));
}

// Of one pixel of the target.
MeasureFactors TargetFactors(const PaintJob& job) {
    const MeasureFactors factors = job.Options.Measures.Factors(job.Object.RulerUnit);
    return {factors.X / job.ZoomX(), factors.Y / job.ZoomY()};
}

void DrawTickNumber(PaintJob& job, QPoint tickEnd, QPointF normal, const QString& number) {
    const double gap = 2 * job.Canvas.TextHeight(number) + 1;
    const int half = job.Canvas.TextWidth(number) / 2;
    const bool falling =
        (job.Corners.Width() > 0 && job.Corners.Height() > 0) || (job.Corners.Width() < 0 && job.Corners.Height() < 0);
    const QPointF centering = falling ? QPointF(half * normal.y() - 2 * half * normal.x(), -half * normal.x())
                                      : QPointF(half * normal.y(), half * normal.x());
    const QPoint place = TruncOffset(tickEnd + normal * gap + centering) + QPoint(0, 20);
    job.Canvas.TextOut(place.x(), place.y(), number);
    job.Cover(place, kTextReach);
    job.Cover(place + QPoint(job.Canvas.TextWidth(number), job.Canvas.TextHeight(number)));
}

// A tick for each tenth of a unit. Where those would run into one another, only every tenth is kept, and so on.
void DrawTickRuler(PaintJob& job) {
    constexpr double kNarrowestGap = 2;
    constexpr int kNumberReach = 200;
    const double length = IEPointDistance(job.Start(), job.End());
    double gap = length / (TargetFactors(job).Length(job.End() - job.Start()) * 10);
    if (!std::isnormal(gap)) return;
    double unitsPerNumber = 1;
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): the gap grows tenfold until it is wide enough.
    for (; gap < kNarrowestGap; gap *= 10) unitsPerNumber *= 10;

    const QPointF along = Direction(job.Start(), job.End());
    const QPointF normal = job.Corners.Height() == 0 ? QPointF(0, -1) : Normal(along);
    const TRect visible = job.Canvas.GetCanvas().GetClipRect().Inflated(kNumberReach, kNumberReach);
    // A ruler may be far longer than the target, so the walk keeps to the stretch that passes it.
    const QRectF area = visible.ToQRect();
    const double middle = QPointF::dotProduct(area.center() - job.Start(), along);
    const double radius = std::hypot(area.width(), area.height()) / 2;
    for (int i = std::max(0, Trunc((middle - radius) / gap)); i * gap < std::min(length, middle + radius); ++i) {
        const QPoint foot = job.Start() + TruncOffset(along * (i * gap));
        if (!visible.Contains(foot)) continue;
        const int size = i % 10 == 0 ? 12 : i % 5 == 0 ? 8 : 6;
        const QPoint reach = TruncOffset(normal * Trunc(size * job.ZoomY()));
        job.DrawLine(foot + reach, foot - reach);
        if (i % 10 == 0) DrawTickNumber(job, foot + reach, normal, QString::number(i / 10.0 * unitsPerNumber, 'g', 15));
    }
}

QString MeasureText(const PaintJob& job, double length) {
    QString text = job.Options.Measures.Format(length, job.Object.RulerUnit);
    if (job.Options.OnPresentMeasure) job.Options.OnPresentMeasure(text, length, ievtLength);
    if (job.Object.RulerStyle == iertMeasureAtBegin) return u' ' + text;
    return job.Object.RulerStyle == iertMeasureAtEnd ? text + u' ' : text;
}

void DrawMeasureRuler(PaintJob& job, double length) {
    const QPointF across = Normal(Direction(job.Start(), job.End()));
    const QPoint reach = TruncOffset({across.x() * Trunc(9 * job.ZoomX()), across.y() * Trunc(9 * job.ZoomY())});
    for (const QPoint end : {job.Start(), job.End()}) job.DrawLine(end + reach, end - reach);

    // The text runs the other way where it would stand on its head.
    const double heading = qRadiansToDegrees(IELineAngle(job.Start(), job.End()));
    const bool turned = heading > 90 && heading <= 270;
    const QPoint from = turned ? job.End() : job.Start();
    const QPoint to = turned ? job.Start() : job.End();
    job.Canvas.GetFont().Orientation = Round(qRadiansToDegrees(IELineAngle(from, to)) * 10);

    const QString text = MeasureText(job, length);
    const QSize size = job.Canvas.GetCanvas().TextExtent(text);
    const double room = IEPointDistance(from, to) - size.width();
    const TIERulerStyle style = job.Object.RulerStyle;
    const QPointF along = Direction(from, to);
    const QPoint place = from + TruncOffset(along * (style == iertMeasureAtBegin ? 0
                                                     : style == iertMeasureAtEnd ? room
                                                                                 : room / 2));
    job.Canvas.TextOut(place.x(), place.y(), text);
    job.Cover(place, std::max(kTextReach, size.height()));
    job.Cover(place + TruncOffset(along * size.width()), std::max(kTextReach, size.height()));
}

}  // namespace

void DrawRulerObject(PaintJob& job, std::optional<double> length) {
    if (job.Start() == job.End()) return;
    PrepareInstrument(job);
    job.DrawLine(job.Start(), job.End());
    if (job.Object.RulerStyle == iertTicks) {
        DrawTickRuler(job);
    } else {
        DrawMeasureRuler(job, length.value_or(TargetFactors(job).Length(job.End() - job.Start())));
    }
}

void DrawAngleObject(PaintJob& job) {
    const int count = GetAnglePointCount(job.Object);
    if (count == 0) return;
    PrepareInstrument(job);
    TIEVObjRecord::Angle points = job.Object.AnglePoints;
    for (QPoint& point : points) point = job.Options.Mapping.ToTarget(point);
    for (int i = 1; i < count; ++i) job.DrawLine(points[i - 1], points[i]);
    if (count < std::ssize(points)) return;

    // The measure comes from the image's own pixels, so that it does not change with the zoom.
    const auto& exact = job.Object.AnglePoints;
    const double degrees = qRadiansToDegrees(IEAngleAtVertex(exact[0], exact[1], exact[2]));
    const QString text = job.Options.Measures.Format(degrees) + u'°';
    const auto [first, vertex, second] = points;
    job.Canvas.TextOut(vertex.x(), vertex.y(), text);
    job.Cover(vertex + QPoint(job.Canvas.TextWidth(text), job.Canvas.TextHeight(text)));

    const int radius = Trunc(std::min(IEPointDistance(vertex, first), IEPointDistance(vertex, second))) / 4;
    job.Canvas.Arc(TRect::Sized(vertex.x(), vertex.y(), 0, 0).Inflated(radius, radius), first, second);
    job.Cover(vertex, radius);
}

}  // namespace qm
