#include "imagecore/canvas/pen_and_brush.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/arithmetic.h"

namespace qm {
namespace {

// In pen widths; empty for a solid line.
QList<qreal> DashPattern(TPenStyle style) {
    switch (style) {
        case psDash: return {3, 1};
        case psDot: return {1, 1};
        case psDashDot: return {3, 1, 1, 1};
        case psDashDotDot: return {3, 1, 1, 1, 1, 1};
        default: return {};
    }
}

Qt::PenJoinStyle ToQtJoin(TIELineJoin join) {
    switch (join) {
        case ieljMiter: return Qt::MiterJoin;
        case ieljBevel: return Qt::BevelJoin;
        case ieljMiterClipped: return Qt::SvgMiterJoin;
        default: return Qt::RoundJoin;
    }
}

// One period of a hatch whose lines replace the ground, so that each keeps its own transparency.
QImage HatchTile(const QBrush& lines, const QColor& ground) {
    constexpr int kPeriod = 8;
    QImage tile(kPeriod, kPeriod, QImage::Format_ARGB32_Premultiplied);
    tile.fill(ground);
    QPainter painter(&tile);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillRect(tile.rect(), QBrush(Qt::black, lines.style()));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(tile.rect(), lines);
    painter.end();
    return tile;
}

}  // namespace

void TIEPen::SetWidth(float width) {
    width_ = width;
    plain_.Width = Trunc(width);
}

QColor TIEPen::GetGdiplusColor() const {
    return ToQColor(GetColor(), GetStyle() == psClear ? 0 : ClampByte(transparency_));
}

QPen TIEPen::ToQPen() const {
    const QColor color = GetGdiplusColor();
    if (color.alpha() == 0) return Qt::NoPen;

    const qreal width = std::max(1.0F, width_);  // a hairline stays visible
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, ToQtJoin(lineJoin_));
    pen.setMiterLimit(kPenMiterLimit);
    if (const QList<qreal> dashes = DashPattern(GetStyle()); !dashes.isEmpty()) pen.setDashPattern(dashes);
    return pen;
}

QColor TIEBrush::GetGdiplusColor() const {
    return ToQColor(GetColor(), GetStyle() == bsClear ? 0 : ClampByte(transparency_));
}

QBrush TIEBrush::ToQBrush() const {
    if (GetStyle() == bsClear) return Qt::NoBrush;
    const QBrush brush(GetGdiplusColor(), ToQtStyle(GetStyle()));
    if (brush.style() == Qt::SolidPattern || BackTransparency <= 0) return brush;
    return HatchTile(brush, ToQColor(BackColor, ClampByte(BackTransparency)));
}

}  // namespace qm
