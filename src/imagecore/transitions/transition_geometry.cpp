#include "imagecore/transitions/transition_geometry.h"

#include <QRandomGenerator>

#include "platform/arithmetic.h"

namespace qm {

TransitionProgress IETransitionProgressSize(const TRect& rect, int percent) {
    TransitionProgress progress{.W = rect.Width(), .H = rect.Height(), .Percent = percent};
    if (progress.W >= progress.H) {
        progress.PW = MulDiv(progress.W, percent, 100);
        progress.PH = MulDiv(progress.PW, progress.H, progress.W);
    } else {
        progress.PH = MulDiv(progress.H, percent, 100);
        progress.PW = MulDiv(progress.PH, progress.W, progress.H);
    }
    return progress;
}

Lane::Lane(const TransitionProgress& progress, bool sideways)
    : Sideways(sideways),
      Full(sideways ? progress.W : progress.H),
      Part(sideways ? progress.PW : progress.PH),
      Across(sideways ? progress.H : progress.W),
      PartAcross(sideways ? progress.PH : progress.PW) {}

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

int RandomBelow(int limit) {
    return limit > 0 ? QRandomGenerator::global()->bounded(limit) : 0;
}

}  // namespace qm
