// The player's lines, shapes and paths.
#include <QLineF>
#include <algorithm>
#include <cmath>
#include <utility>

#include "imageio/metafile/player.h"
#include "platform/graphics/pen_and_brush.h"
#include "platform/scoped.h"

namespace qm::metafile {
namespace {

constexpr double kWidestPen = 8000;

QPainter::CompositionMode CompositionOf(std::uint32_t mixMode) {
    constexpr TPenMode kModes[] = {pmCopy,        pmBlack, pmNotMerge,    pmMaskNotPen, pmNotCopy, pmMaskPenNot,
                                   pmNot,         pmXor,   pmNotMask,     pmMask,       pmNotXor,  pmNop,
                                   pmMergeNotPen, pmCopy,  pmMergePenNot, pmMerge,      pmWhite};
    return ToCompositionMode(mixMode < std::size(kModes) ? kModes[mixMode] : pmCopy);
}

// Qt fills a hatch through its one-bit pattern pixel by pixel, at a fraction of the speed of a texture, which it copies
// in runs: on the largest picture a hatched rectangle took a sixth of a second. So a tile that Qt has hatched itself
// stands in for the pattern, with the same pixels wherever the two lie on the same origin. Raster operations keep the
// pattern, since they treat the tile's transparent gaps otherwise.
QBrush HatchTile(const QBrush& hatch, const QPainter& target) {
    constexpr QSize kTile(1024, 8);  // whole periods of the patterns, which repeat every 8 pixels both ways
    const bool isHatch = hatch.style() >= Qt::Dense1Pattern && hatch.style() <= Qt::DiagCrossPattern;
    const auto mode = target.compositionMode();
    if (!isHatch || (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)) {
        return hatch;
    }
    const bool opaque = target.backgroundMode() == Qt::OpaqueMode;
    QImage tile(kTile, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (tile.isNull()) throw EOutOfMemory();
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setBackground(target.background());
    painter.setBackgroundMode(target.backgroundMode());
    painter.fillRect(tile.rect(), hatch);
    return tile;
}

// Qt's angle of the point where the ray through `point` meets the ellipse.
double AngleOf(const QRectF& box, QPointF point) {
    const QPointF arm = point - box.center();
    return QLineF({}, {arm.x() * box.height(), arm.y() * box.width()}).angle();
}

void AppendFigure(QPainterPath& path, PolyShape shape, const QPolygonF& points) {
    if (points.size() < 2) return;
    if (shape != PolyShape::Bezier && shape != PolyShape::BezierTo) {
        path.addPolygon(points);
        if (shape == PolyShape::Polygon) path.closeSubpath();
        return;
    }
    path.moveTo(points[0]);
    for (qsizetype i = 3; i < points.size(); i += 3) path.cubicTo(points[i - 2], points[i - 1], points[i]);
}

}  // namespace

void Player::MoveTo(QPointF point) {
    State.Position = point;
    figureOpen_ = false;
}

void Player::DrawPoly(PolyShape shape, const std::vector<QPolygonF>& figures) {
    const bool continues = shape == PolyShape::PolylineTo || shape == PolyShape::BezierTo;
    const QTransform transform = Transform();
    QPainterPath path;
    for (QPolygonF points : figures) {
        if (continues) {
            points.prepend(State.Position);
            State.Position = points.back();
        }
        for (QPointF& point : points) point = Snapped(transform.map(point));
        AppendFigure(path, shape, points);
    }
    continues ? Continue(path) : Draw(path, shape == PolyShape::Polygon);
}

double Player::PenWidth() const {
    const double width = State.CurrentPen.Width * std::sqrt(std::abs(Transform().determinant()));
    return width > 0 ? std::min(width, kWidestPen) : 0;
}

// Puts the sides of an upright box on the pixels that its outline is to run through.
QTransform Player::BoxTransform(const QRectF& box) const {
    const QTransform transform = Transform();
    if (transform.isRotating() || box.isEmpty()) return transform;
    QRectF pixels = QRectF(ToPixel(box.topLeft()), ToPixel(box.bottomRight())).normalized();
    const std::uint32_t style = State.CurrentPen.LineStyle();
    if (BoxesExcludeFarEdges && style != Pen::kNull) pixels.adjust(0, 0, -1, -1);
    if (style == Pen::kInsideFrame) pixels -= QMarginsF() + std::floor(PenWidth() / 2);

    const double x = std::copysign(std::max(pixels.width(), 0.0) / box.width(), transform.m11());
    const double y = std::copysign(std::max(pixels.height(), 0.0) / box.height(), transform.m22());
    return {x, 0, 0, y, pixels.center().x() - x * box.center().x(), pixels.center().y() - y * box.center().y()};
}

void Player::DrawRectangle(const QRectF& box, QPointF cornerEllipse) {
    QPainterPath outline;
    outline.addRoundedRect(box.normalized(), std::abs(cornerEllipse.x()) / 2, std::abs(cornerEllipse.y()) / 2);
    Draw(BoxTransform(box.normalized()).map(outline), true);
}

void Player::DrawEllipse(const QRectF& box) {
    QPainterPath outline;
    outline.addEllipse(box.normalized());
    Draw(BoxTransform(box.normalized()).map(outline), true);
}

void Player::DrawArc(ArcShape shape, const QRectF& anyBox, QPointF start, QPointF end) {
    const QRectF box = anyBox.normalized();
    if (box.isEmpty()) return;
    const double from = AngleOf(box, start);
    double sweep = AngleOf(box, end) - from;
    // The direction is meant on the device, also where the page has its y axis point upward.
    const bool clockwise = (State.Arcs == ArcDirection::Clockwise) != (State.Map.PageToDevice().determinant() < 0);
    if (clockwise ? sweep >= 0 : sweep <= 0) sweep += clockwise ? -360 : 360;
    if (shape == ArcShape::ArcTo) return ArcTo(box, from, sweep);

    QPainterPath outline(box.center());
    if (shape != ArcShape::Pie) outline.arcMoveTo(box, from);
    outline.arcTo(box, from, sweep);
    if (shape != ArcShape::Arc) outline.closeSubpath();
    Draw(BoxTransform(box).map(outline), shape != ArcShape::Arc);
}

void Player::ArcTo(const QRectF& box, double start, double sweep) {
    QPainterPath outline(State.Position);
    outline.arcTo(box, start, sweep);
    State.Position = outline.currentPosition();
    Continue(Transform().map(outline));
}

void Player::SetPixel(QPointF point, ColorRef color) {
    painter_.fillRect(QRectF(ToPixel(point), QSizeF(1, 1)), Resolve(color));
}

void Player::FillRegion(const Region& region, const DrawingObject& brush) {
    if (!std::holds_alternative<Brush>(brush)) return;
    const ScopedValue selected(State.CurrentBrush, std::get<Brush>(brush));
    QPainterPath area;
    area.addRegion(ToPixels(region, Transform()));
    Paint(area, true, false);
}

void Player::BeginPath() {
    TakePath();
    gathering_ = true;
}

void Player::CloseFigure() {
    if (gathering_) path_.closeSubpath();
    figureOpen_ = false;
}

QPainterPath Player::TakePath() {
    gathering_ = false;
    figureOpen_ = false;
    return std::exchange(path_, {});
}

void Player::DrawPath(bool fill, bool stroke) {
    if (fill) path_.closeSubpath();
    Paint(TakePath(), fill, stroke);
}

void Player::Draw(const QPainterPath& path, bool fill) {
    if (!gathering_) return Paint(Bounded(path), fill, true);
    path_.addPath(Bounded(path));
    figureOpen_ = false;
}

void Player::Continue(const QPainterPath& figure) {
    if (gathering_ && figureOpen_) return path_.connectPath(Bounded(figure));
    Draw(figure, false);
    figureOpen_ = !figure.isEmpty();
}

void Player::Paint(QPainterPath path, bool fill, bool stroke) {
    RequireTime();
    QPen pen = State.CurrentPen.ToQPen(Resolve(State.CurrentPen.Color), PenWidth());
    pen.setMiterLimit(State.MiterLimit);
    path.setFillRule(FillRule());

    painter_.save();
    painter_.setBackground(Resolve(State.BackgroundColor));  // between hatches and dashes
    painter_.setBackgroundMode(State.Background == BackgroundMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setCompositionMode(CompositionOf(State.MixMode));
    painter_.setPen(stroke ? pen : Qt::NoPen);
    painter_.setBrush(fill ? HatchTile(Resolve(State.CurrentBrush), painter_) : Qt::NoBrush);
    painter_.drawPath(path);
    painter_.restore();
}

}  // namespace qm::metafile
