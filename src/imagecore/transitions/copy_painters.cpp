#include "imagecore/transitions/copy_painters.h"

#include "imagecore/transitions/picture_copies.h"
#include "platform/arithmetic.h"

namespace qm::transitions {
namespace {

TRect SameSizeAt(const TRect& part, QPoint corner) {
    return Box(corner.x(), corner.y(), part.Width(), part.Height());
}

}  // namespace

void Expand(const TransitionFrame& frame, const TRect& dest) {
    Stretch(frame, frame.Frame(), dest);
}

void Stretch(const TransitionFrame& frame, const TRect& part, const TRect& dest) {
    IETransitionStretchRect(frame.Canvas, dest, frame.Next, part);
}

void Uncover(const TransitionFrame& frame, const TRect& part) {
    CopyInPlace(frame.Canvas, frame.Next, part);
}

void Place(const TransitionFrame& frame, const TRect& part, QPoint corner) {
    frame.Canvas.Blit(SameSizeAt(part, corner), frame.Next.GetImage(), part);
}

int RollWidth(int part, int full) {
    if (part < full / 5) return part / 2;
    if (full - part < full / 5) return (full - part) / 2;
    return full / 10;
}

void Roll(const TransitionFrame& frame, const TRect& part, const TRect& dest, Qt::Orientation axis) {
    const bool acrossColumns = axis == Qt::Horizontal;
    IETransitionStretchRect(frame.Canvas, dest, frame.Next, part, acrossColumns, !acrossColumns);
}

void MoveFrame(const TransitionFrame& frame, const TRect& part, QPoint corner) {
    IETransitionStretchRect(frame.Canvas, SameSizeAt(part, corner), *frame.Canvas.GetBitmap(), part);
}

void SqueezeFrame(const TransitionFrame& frame, const TRect& dest) {
    IETransitionStretchRect(frame.Canvas, dest, *frame.Canvas.GetBitmap(), frame.Frame());
}

void FlipPage(const TransitionFrame& frame, PageEdge edge) {
    const Lane lane(frame, true);
    const int spine = frame.W / 2;
    const TRect rightPage = lane.Band(spine, frame.W - spine);
    CopyInPlace(frame.Canvas, frame.Next, rightPage);

    int edgeX = 0;
    if (frame.Percent <= 50) {
        edgeX = spine + MulDiv(frame.W, 50 - frame.Percent, 100);
        IETransitionStretchRect(frame.Canvas, lane.Band(spine, edgeX - spine), frame.Prev, rightPage);
    } else {
        edgeX = spine - MulDiv(frame.W, frame.Percent - 50, 50) / 2;
        Stretch(frame, lane.Band(0, spine), lane.Band(edgeX, spine - edgeX));
    }
    if (edge == PageEdge::Plain) return;
    frame.Canvas.Pen = {.Color = clBlack};
    frame.Canvas.MoveTo(edgeX, 0);
    frame.Canvas.LineTo(edgeX, frame.H);
}

}  // namespace qm::transitions
