#include "components/sidemenu/side_bar.h"

#include <QStyle>

#include "components/painting/glyph.h"
#include "components/painting/pixel_shapes.h"

namespace qm {
namespace {

bool IsShown(const TSideBarPicture& picture) {
    return picture.Visible && !picture.Picture.isNull();
}

QImage PixelsOf(const TSideBarPicture& picture) {
    return picture.Transparent ? TransparentGlyph(picture.Picture) : picture.Picture;
}

void PaintPlaced(QPainter& painter, const QRect& rect, const TSideBarPicture& picture) {
    const QRect place = QStyle::alignedRect(Qt::LeftToRight, picture.HorzAlignment | picture.VertAlignment,
                                            GlyphSize(picture.Picture), rect);
    painter.drawImage(place.translated(picture.OffsetX, picture.OffsetY), PixelsOf(picture));
}

void PaintBackPicture(QPainter& painter, const QRect& rect, const TSideBarBackPicture& picture) {
    switch (picture.DrawStyle) {
        case TSideBarBackPicture::dsNormal: return PaintPlaced(painter, rect, picture);
        case TSideBarBackPicture::dsTile: return painter.drawTiledPixmap(rect, QPixmap::fromImage(PixelsOf(picture)));
        case TSideBarBackPicture::dsStretch: return painter.drawImage(rect, PixelsOf(picture));
    }
}

void PaintCaption(QPainter& painter, const QRect& rect, const TSideBarCaption& caption) {
    const bool upwards = caption.Direction == TSideBarCaption::dDownToUp;
    Qt::Alignment along = Qt::AlignHCenter;
    if (caption.Alignment != Qt::AlignVCenter)
        along = (caption.Alignment == Qt::AlignBottom) == upwards ? Qt::AlignLeft : Qt::AlignRight;
    const QRectF line(caption.OffsetY - rect.height() / 2.0, -rect.width() / 2.0, rect.height() - 2 * caption.OffsetY,
                      rect.width());
    const auto paintCopy = [&](TColor color, int shift) {
        if (color == clNone) return;
        const PainterState state(painter);
        painter.translate(QRectF(rect).center() + QPointF(shift, shift));
        painter.rotate(upwards ? -90 : 90);
        painter.setFont(caption.Font);
        painter.setPen(ToQColor(color));
        painter.drawText(line, Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignVCenter | along, caption.Caption);
    };
    paintCopy(caption.HighlightColor, -caption.Depth);
    paintCopy(caption.ShadowColor, caption.Depth);
    paintCopy(caption.FontColor, 0);
}

}  // namespace

void PaintSideBar(QPainter& painter, const QRect& rect, const TSideBar& bar, TSideBarParts parts) {
    if (parts.Has(bpGradient)) PaintGradientRect(painter, rect, bar.GradientStyle, bar.GradientStart, bar.GradientEnd);
    if (parts.Has(bpBackPicture) && IsShown(bar.BarBackPicture)) PaintBackPicture(painter, rect, bar.BarBackPicture);
    if (parts.Has(bpPicture) && IsShown(bar.BarPicture)) PaintPlaced(painter, rect, bar.BarPicture);
    if (parts.Has(bpCaption) && bar.BarCaption.Visible) PaintCaption(painter, rect, bar.BarCaption);
    if (bar.Border != clNone) StrokeBox(painter, rect, ToQColor(bar.Border));
}

}  // namespace qm
