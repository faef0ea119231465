#include "imagecore/transitions/copy_painters.h"

#include <algorithm>
#include <vector>

#include "imagecore/transitions/picture_copies.h"
#include "platform/arithmetic.h"

namespace qm::transitions {
namespace {

struct Span {
    int Start;
    int Length;
};

TRect Spanned(Span x, Span y) {
    return TRect::Sized(x.Start, y.Start, x.Length, y.Length);
}

Span Anchored(Anchor anchor, int full, int part) {
    switch (anchor) {
        case Anchor::Near: return {0, part};
        case Anchor::Far: return {full - part, part};
        case Anchor::Middle: return {(full - part) / 2, part};
        default: return {0, full};
    }
}

// Reaches beyond the frame, on the sides where the anchored part ends inside it.
Span Magnified(Anchor anchor, int full, int part) {
    const int excess = full - part;
    switch (anchor) {
        case Anchor::Near: return {0, full + excess};
        case Anchor::Far: return {-excess, full + excess};
        case Anchor::Middle: return {-excess, full + 2 * excess};
        default: return {0, full};
    }
}

TRect GrownPart(const TransitionFrame& frame, Anchor x, Anchor y) {
    return Spanned(Anchored(x, frame.W, frame.PW), Anchored(y, frame.H, frame.PH));
}

void Stretch(const TransitionFrame& frame, const TRect& dest, const TRect& source) {
    IETransitionStretchRect(frame.Canvas, dest, frame.Next, source);
}

void Copy(const TransitionFrame& frame, const TRect& dest, const TRect& source) {
    frame.Canvas.Blit(dest, frame.Next.GetImage(), source);
}

struct Piece {
    Span Whole;
    Span Grown;
};

// The halves meet exactly at the end, also when the length is odd.
std::vector<Piece> PiecesOf(bool halved, int full, int part) {
    if (!halved) return {{{0, full}, {0, full}}};
    return {{{0, full / 2}, {0, part / 2}},
            {{full / 2, SecondHalf(full)}, {full - SecondHalf(part), SecondHalf(part)}}};
}

void ForEachPiece(const TransitionFrame& frame, Split split, auto paint) {
    for (const Piece& x : PiecesOf(split != Split::TopAndBottom, frame.W, frame.PW)) {
        for (const Piece& y : PiecesOf(split != Split::Sides, frame.H, frame.PH)) {
            paint(Spanned(x.Grown, y.Grown), Spanned(x.Whole, y.Whole));
        }
    }
}

int RollWidth(const Lane& lane) {
    if (lane.Part < lane.Full / 5) return lane.Part / 2;
    if (lane.Full - lane.Part < lane.Full / 5) return (lane.Full - lane.Part) / 2;
    return lane.Full / 10;
}

// A band that begins `distance` from the edge.
TRect BandFrom(const Lane& lane, Edge edge, int distance, int length) {
    return lane.Band(IsNear(edge) ? distance : lane.Full - distance - length, length);
}

void PushFrame(const TransitionFrame& frame, Edge toward, bool squeeze) {
    const Lane lane(frame, IsSideways(toward));
    const int rest = lane.Full - lane.Part;
    const TRect kept = squeeze ? frame.Frame() : BandFrom(lane, toward, lane.Part, rest);
    IETransitionStretchRect(frame.Canvas, BandFrom(lane, toward, 0, rest), *frame.Canvas.GetBitmap(), kept);
    Copy(frame, BandFrom(lane, toward, rest, lane.Part), BandFrom(lane, toward, 0, lane.Part));
}

}  // namespace

void Wipe(const TransitionFrame& frame, Anchor x, Anchor y) {
    CopyInPlace(frame.Canvas, frame.Next, GrownPart(frame, x, y));
}

void Expand(const TransitionFrame& frame, Anchor x, Anchor y) {
    Stretch(frame, GrownPart(frame, x, y), frame.Frame());
}

void Shrink(const TransitionFrame& frame, Anchor x, Anchor y) {
    Stretch(frame, Spanned(Magnified(x, frame.W, frame.PW), Magnified(y, frame.H, frame.PH)), GrownPart(frame, x, y));
}

void WipeInward(const TransitionFrame& frame, Split split) {
    ForEachPiece(frame, split, [&](const TRect& grown, const TRect&) { Copy(frame, grown, grown); });
}

void ExpandInward(const TransitionFrame& frame, Split split) {
    ForEachPiece(frame, split, [&](const TRect& grown, const TRect& whole) { Stretch(frame, grown, whole); });
}

void SlideQuarters(const TransitionFrame& frame) {
    const int left = frame.W / 2;
    const int top = frame.H / 2;
    const int right = SecondHalf(frame.W);
    const int bottom = SecondHalf(frame.H);
    const auto place = [&](const TRect& quarter, QPoint at) {
        Copy(frame, TRect::Sized(at.x(), at.y(), quarter.Width(), quarter.Height()), quarter);
    };
    place(TRect::Sized(0, 0, left, top), {frame.PW / 2 - left, 0});
    place(TRect::Sized(left, 0, right, top), {left, frame.PH / 2 - top});
    place(TRect::Sized(left, top, right, bottom), {frame.W - SecondHalf(frame.PW), top});
    place(TRect::Sized(0, top, left, bottom), {0, frame.H - SecondHalf(frame.PH)});
}

void SlideIn(const TransitionFrame& frame, Edge from) {
    const Lane lane(frame, IsSideways(from));
    Copy(frame, BandFrom(lane, from, lane.Part - lane.Full, lane.Full), frame.Frame());
}

// The picture settles at the opposite edge, and the strip that is to settle next is drawn out over the rest.
void BuildUp(const TransitionFrame& frame, Edge from) {
    const Lane lane(frame, IsSideways(from));
    const int rest = lane.Full - lane.Part;
    const int strip = std::min(rest, lane.Full / 10);
    CopyInPlace(frame.Canvas, frame.Next, BandFrom(lane, from, rest, lane.Part));
    Stretch(frame, BandFrom(lane, from, 0, rest), BandFrom(lane, from, rest - strip, strip));
}

void Unroll(const TransitionFrame& frame, Edge from) {
    const Lane lane(frame, IsSideways(from));
    const int roll = RollWidth(lane);
    IETransitionStretchRect(frame.Canvas, BandFrom(lane, from, lane.Part, roll), frame.Next,
                            BandFrom(lane, from, lane.Part + roll, roll), lane.Sideways, !lane.Sideways);
    CopyInPlace(frame.Canvas, frame.Next, BandFrom(lane, from, 0, lane.Part));
}

void PushOut(const TransitionFrame& frame, Edge toward) {
    PushFrame(frame, toward, false);
}

void Squeeze(const TransitionFrame& frame, Edge toward) {
    PushFrame(frame, toward, true);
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
        Stretch(frame, lane.Band(edgeX, spine - edgeX), lane.Band(0, spine));
    }
    if (edge == PageEdge::Plain) return;
    frame.Canvas.Pen = {.Color = clBlack};
    frame.Canvas.MoveTo(edgeX, 0);
    frame.Canvas.LineTo(edgeX, frame.H);
}

}  // namespace qm::transitions
