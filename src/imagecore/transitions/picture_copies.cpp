#include "imagecore/transitions/picture_copies.h"

namespace qm {

void CopyInPlace(TCanvas& canvas, const TBitmap& picture, const TRect& area) {
    canvas.Blit(area, picture.GetImage(), area);
}

void IETransitionStretchRect(TCanvas& canvas, const TRect& dest, const TBitmap& picture, const TRect& source,
                             bool mirrorHorizontally, bool mirrorVertically) {
    const TRect inside = source.Intersected({0, 0, picture.GetWidth(), picture.GetHeight()});
    const TRect target = dest.Inflated(mirrorHorizontally, mirrorVertically);
    if (inside.IsEmpty() || target.IsEmpty()) return;

    QImage part = picture.GetImage().copy(inside.ToQRect()).mirrored(mirrorHorizontally, mirrorVertically);
    // The painter only interpolates, which is enough to enlarge; reducing needs an average.
    part = part.scaled(part.size().boundedTo(target.Size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    canvas.Paint(target, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target.ToQRect(), part);
    });
}

}  // namespace qm
