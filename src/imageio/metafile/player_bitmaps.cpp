// The player's bitmaps, raster operations and gradients.
#include <QLineF>
#include <cmath>

#include "imageio/metafile/player.h"
#include "platform/arithmetic.h"

namespace qm::metafile {
namespace {

QImage NewImage(QSize size, const QColor& fill) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw EOutOfMemory();
    image.fill(fill);
    return image;
}

double Cross(QPointF a, QPointF b) {
    return a.x() * b.y() - a.y() * b.x();
}

}  // namespace

void Player::DrawBlit(const Blit& blit) {
    const QPointF origin = ToPixel(blit.Dest.topLeft());
    const QPointF across = ToPixel(blit.Dest.topRight()) - origin;
    const QPointF down = ToPixel(blit.Dest.bottomLeft()) - origin;
    const QPolygonF area{origin, origin + across, origin + across + down, origin + down};
    if (blit.Operation.Table == RasterOperation::kPatternCopy && State.CurrentBrush.Style == Qt::SolidPattern) {
        // The painter clips the fill to the picture, so that a huge one costs no more than the picture's area.
        painter_.save();
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(Resolve(State.CurrentBrush));
        painter_.drawPolygon(area);
        painter_.restore();
        return;
    }
    if (!blit.Operation.UsesSource()) {
        return Combine(area, blit.Operation, [&](QPainter& painter) { painter.drawPolygon(area); });
    }

    // The record's own transform, of any floats, may have made the source no area at all.
    if (!std::isnormal(blit.Source.width()) || !std::isnormal(blit.Source.height())) return;
    const QRectF inside = blit.Source & blit.Image.rect();
    if (inside.isEmpty() || Cross(across, down) == 0) return;
    const QPointF stepX = across / blit.Source.width();
    const QPointF stepY = down / blit.Source.height();
    const QTransform placement = QTransform::fromTranslate(-blit.Source.x(), -blit.Source.y()) *
                                 QTransform(stepX.x(), stepX.y(), stepY.x(), stepY.y(), origin.x(), origin.y());
    QImage part = blit.Image.copy(inside.toRect());

    // A reduced photograph is averaged. The masks of the other operations must stay crisp.
    const bool copies = blit.Operation.Table == RasterOperation::kSourceCopy;
    if (copies && !part.hasAlphaChannel()) {
        const QSize shown(Ceil(QLineF({}, stepX).length() * part.width()),
                          Ceil(QLineF({}, stepY).length() * part.height()));
        part = part.scaled(shown.boundedTo(part.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const auto drawSource = [&](QPainter& painter) {
        painter.save();
        painter.setTransform(placement, true);
        painter.setOpacity(blit.Opacity);
        painter.drawImage(inside, part);
        painter.restore();
    };
    copies ? drawSource(painter_) : Combine(area, blit.Operation, drawSource);
}

// What `drawSource` covers is combined with the brush and the picture.
void Player::Combine(const QPolygonF& area, RasterOperation operation,
                     const std::function<void(QPainter&)>& drawSource) {
    const QRect bounds = area.boundingRect().toRect() & State.Clip.boundingRect();
    const bool lacksBrush = operation.UsesPattern() && State.CurrentBrush.Style == Qt::NoBrush;
    if (area.boundingRect().isEmpty() || bounds.isEmpty() || lacksBrush) return;

    QImage dest = picture_.copy(bounds);
    if (dest.isNull()) throw EOutOfMemory();
    QImage source = NewImage(bounds.size(), Qt::transparent);
    QImage pattern = NewImage(bounds.size(), Resolve(State.BackgroundColor));
    {
        QPainter painter(&source);
        painter.translate(-bounds.topLeft());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        drawSource(painter);
    }
    if (operation.UsesPattern()) {
        QPainter painter(&pattern);
        painter.translate(-bounds.topLeft());
        painter.fillRect(bounds, Resolve(State.CurrentBrush));
    }
    operation.Apply(pattern, source, dest);
    painter_.drawImage(bounds.topLeft(), dest);
}

void Player::DrawShadedTriangle(const std::array<ColoredPoint, 3>& corners) {
    RequireTime();
    const QPolygonF points{ToPixel(corners[0].Position), ToPixel(corners[1].Position), ToPixel(corners[2].Position)};
    const double whole = Cross(points[1] - points[0], points[2] - points[0]);
    const QRect bounds = points.boundingRect().toRect() & State.Clip.boundingRect();
    if (whole == 0 || bounds.isEmpty()) return;

    // Each corner's share in a pixel is the area of the triangle that the pixel makes with the other two.
    const auto colorAt = [&](QPointF pixel) -> QRgb {
        double red = 0;
        double green = 0;
        double blue = 0;
        for (int i = 0; i < 3; ++i) {
            const double share = Cross(points[(i + 1) % 3] - pixel, points[(i + 2) % 3] - pixel) / whole;
            if (share < 0) return 0;
            red += share * qRed(corners[i].Color);
            green += share * qGreen(corners[i].Color);
            blue += share * qBlue(corners[i].Color);
        }
        return qRgb(Round(red), Round(green), Round(blue));
    };
    QImage shaded = NewImage(bounds.size(), Qt::transparent);
    for (int y = 0; y < shaded.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shaded.scanLine(y));
        for (int x = 0; x < shaded.width(); ++x) row[x] = colorAt(bounds.topLeft() + QPointF(x + 0.5, y + 0.5));
    }
    painter_.drawImage(bounds.topLeft(), shaded);
}

}  // namespace qm::metafile
