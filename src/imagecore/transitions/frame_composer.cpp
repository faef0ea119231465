#include "imagecore/transitions/frame_composer.h"

#include <utility>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/transitions/effect_table.h"
#include "imagecore/transitions/picture_copies.h"
#include "imagecore/transitions/transition_random.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr int kStepBits = 10;
static_assert(1 << kStepBits == kLastTransitionStep);

enum class Moving : std::uint8_t { Both, Start, End };

// The kinds that go by the step itself rather than by a percentage.
struct StepPainter {
    const TBitmap& Start;
    const TBitmap& End;
    TBitmap& Frame;
    int Step;

    TCanvas& Canvas() const { return Frame.GetCanvas(); }
    TRect Whole() const { return {0, 0, Frame.GetWidth(), Frame.GetHeight()}; }
    Lane LaneFrom(Edge edge) const { return {{Frame.GetWidth(), Frame.GetHeight()}, IsSideways(edge)}; }
    // The parts of a length that the transition has covered, and has still to cover, at this step.
    int Done(int length) const { return Step * length >> kStepBits; }
    int Remaining(int length) const { return (kLastTransitionStep - Step) * length >> kStepBits; }

    // A picture of a single row stands for a plain colour.
    void Blend(const TBitmap& from, const TBitmap& to, int step) const {
        const int rowBytes = Frame.GetWidth() * static_cast<int>(sizeof(TRGB));
        for (int y = 0; y < Frame.GetHeight(); ++y) {
            const std::uint8_t* a = from.GetScanLine(y % from.GetHeight());
            const std::uint8_t* b = to.GetScanLine(y % to.GetHeight());
            std::uint8_t* out = Frame.GetScanLine(y);
            for (int i = 0; i < rowBytes; ++i)
                out[i] = (a[i] * (kLastTransitionStep - step) + b[i] * step) >> kStepBits;
        }
    }

    void Fade(TIETransitionType kind, TColor background) const {
        TBitmap plain(Frame.GetWidth(), 1);
        std::fill_n(reinterpret_cast<TRGB*>(plain.GetScanLine(0)), plain.GetWidth(), ToRGB(background));
        if (kind == iettFadeOut) return Blend(Start, plain, Step);
        if (kind == iettFadeIn) return Blend(plain, End, Step);
        if (2 * Step < kLastTransitionStep) return Blend(Start, plain, 2 * Step);
        Blend(plain, End, 2 * Step - kLastTransitionStep);
    }

    void Wipe(Edge from, bool withLine) const {
        const Lane lane = LaneFrom(from);
        const auto rounded = [&](int step) { return Round(double(step) * lane.Full / kLastTransitionStep); };
        const int length = from == Edge::Left ? Done(lane.Full) : rounded(Step);
        const int front = IsNear(from) ? length : rounded(kLastTransitionStep - Step);
        CopyInPlace(Canvas(), End, lane.Band(IsNear(from) ? 0 : front, length));
        if (!withLine) return;
        Canvas().Pen.Color = clRed;
        Canvas().Polyline(std::array{lane.Point(front, 0), lane.Point(front, lane.Across)});
    }

    // The signs say where the end picture comes from.
    void SlideIn(int signX, int signY) const {
        Canvas().Draw(signX * Remaining(Frame.GetWidth()), signY * Remaining(Frame.GetHeight()), End);
    }

    // The two pictures meet at a seam that travels away from the edge.
    void Push(Edge from, Moving moving) const {
        const Lane lane = LaneFrom(from);
        const int seam = IsNear(from) ? Done(lane.Full) : Remaining(lane.Full);
        const auto place = [&](const TBitmap& picture, bool beforeSeam, bool moves) {
            const TRect band = beforeSeam ? lane.Band(0, seam) : lane.Band(seam, lane.Full - seam);
            const QPoint shift = lane.Point(beforeSeam ? lane.Full - seam : -seam, 0);
            Canvas().Blit(band, picture.GetImage(), moves ? band.Translated(shift.x(), shift.y()) : band);
        };
        place(Start, !IsNear(from), moving != Moving::End);
        place(End, IsNear(from), moving != Moving::Start);
    }

    // The end picture grows from the centre, or the start picture shrinks to it.
    void Center(bool outward, bool stretch) const {
        const auto scaled = [&](int length) { return outward ? Done(length) : Remaining(length); };
        const QPoint center(Frame.GetWidth() / 2, Frame.GetHeight() / 2);
        const TRect box = TRect::Sized(center.x() - scaled(center.x()), center.y() - scaled(center.y()),
                                       scaled(Frame.GetWidth()), scaled(Frame.GetHeight()));
        if (!outward) Canvas().Draw(0, 0, End);
        IETransitionStretchRect(Canvas(), box, outward ? End : Start, stretch ? Whole() : box);
    }
};

int EdgeAt(int from, int to, int step) {
    return Trunc(from - step * ((double(from) - to) / kLastTransitionStep));
}

// True when the span had to be cut. One that begins inside the source may still reach beyond its far edge.
bool ClipSpan(int& start, int& length, int limit) {
    const std::pair before(start, length);
    length = std::min(length + std::min(start, 0), limit);
    start = std::max(start, 0);
    return before != std::pair(start, length);
}

PixelArea FitCentered(const PixelArea& source, QSize frame) {
    if (source.Width <= 0 || source.Height <= 0) return {};
    const bool isWider = double(source.Width) / frame.width() > double(source.Height) / frame.height();
    const double factor = isWider ? double(frame.width()) / source.Width : double(frame.height()) / source.Height;
    const int width = Round(source.Width * factor);
    const int height = Round(source.Height * factor);
    return {(frame.width() - width) / 2, (frame.height() - height) / 2, width, height};
}

}  // namespace

FrameComposer::FrameComposer(TBitmap start, TBitmap end)
    : StartBitmap(std::move(start)), EndBitmap(std::move(end)), FrameBitmap(StartBitmap) {}

void FrameComposer::Paint(TIETransitionType kind, int step, TColor background) {
    if (step == 0) FrameBitmap = StartBitmap;
    const StepPainter paint{StartBitmap, EndBitmap, FrameBitmap, step};
    switch (kind) {
        case iettCrossDissolve: return paint.Blend(StartBitmap, EndBitmap, step);
        case iettFadeOut:
        case iettFadeIn:
        case iettFadeOutIn: return paint.Fade(kind, background);
        case iettLeftRight1:
        case iettLeftRight2: return paint.Wipe(Edge::Left, kind == iettLeftRight2);
        case iettRightLeft1:
        case iettRightLeft2: return paint.Wipe(Edge::Right, kind == iettRightLeft2);
        case iettUpDown1:
        case iettUpDown2: return paint.Wipe(Edge::Top, kind == iettUpDown2);
        case iettDownUp1:
        case iettDownUp2: return paint.Wipe(Edge::Bottom, kind == iettDownUp2);
        case iettFromUpLeft: return paint.SlideIn(-1, -1);
        case iettFromUpRight: return paint.SlideIn(1, -1);
        case iettFromBottomLeft: return paint.SlideIn(-1, 1);
        case iettFromBottomRight: return paint.SlideIn(1, 1);
        case iettMoveLeftRight1: return paint.Push(Edge::Left, Moving::Both);
        case iettMoveLeftRight2: return paint.Push(Edge::Left, Moving::Start);
        case iettMoveRightLeft1: return paint.Push(Edge::Right, Moving::Both);
        case iettMoveRightLeft2: return paint.Push(Edge::Right, Moving::End);
        case iettMoveUpDown1: return paint.Push(Edge::Top, Moving::Both);
        case iettMoveUpDown2: return paint.Push(Edge::Top, Moving::Start);
        case iettMoveDownUp1: return paint.Push(Edge::Bottom, Moving::Both);
        case iettMoveDownUp2: return paint.Push(Edge::Bottom, Moving::Start);
        case iettRandomPoints: return PaintRandomPoints(step);
        case iettRandomBoxes: return PaintRandomBoxes(step);
        case iettCenter1:
        case iettCenterZoom1: return paint.Center(true, kind == iettCenterZoom1);
        case iettCenter2:
        case iettCenterZoom2: return paint.Center(false, kind == iettCenterZoom2);
        default: return PaintFromEffectTable(kind, step);
    }
}

void FrameComposer::PaintFromEffectTable(TIETransitionType kind, int step) {
    const TEffect* effect = FindEffect(kind);
    if (step == 0 || !effect || !effect->Proc) return;
    const int percent = Round(double(step) / kLastTransitionStep * 100);
    const TRect whole{0, 0, FrameBitmap.GetWidth(), FrameBitmap.GetHeight()};
    effect->Proc({IETransitionProgressSize(whole, percent), FrameBitmap.GetCanvas(), StartBitmap, EndBitmap});
}

// By the last step 5.7 times `places` have been drawn, which leaves about 0.3 % of them unhit.
int FrameComposer::TakeRandomCount(int places, int step) {
    const int target = Round(double(places) * step * (step / 180.0) / kLastTransitionStep);
    return target - std::exchange(randomCount_, target);
}

void FrameComposer::PaintRandomPoints(int step) {
    const int width = FrameBitmap.GetWidth();
    const int count = TakeRandomCount(width, step);
    for (int y = 0; y < FrameBitmap.GetHeight(); ++y) {
        const auto* from = reinterpret_cast<const TRGB*>(EndBitmap.GetScanLine(y));
        auto* to = reinterpret_cast<TRGB*>(FrameBitmap.GetScanLine(y));
        for (int i = 0; i < count; ++i) {
            const int x = RandomBelow(width);
            to[x] = from[x];
        }
    }
}

void FrameComposer::PaintRandomBoxes(int step) {
    constexpr int kSide = 8;
    const QSize size = FrameBitmap.GetSize();
    const int count = TakeRandomCount(size.width() * size.height() / (kSide * kSide), step);
    const QImage end = EndBitmap.GetImage();
    FrameBitmap.GetCanvas().Paint([&](QPainter& painter) {
        for (int i = 0; i < count; ++i) {
            const QPoint corner(RandomBelow(size.width()) / kSide * kSide, RandomBelow(size.height()) / kSide * kSide);
            painter.drawImage(corner, end, {corner, QSize(kSide, kSide)});
        }
    });
}

void FrameComposer::PaintPanZoom(const PanZoom& panZoom, int step,
                                 const std::function<void(TCanvas&)>& drawBackground) {
    const auto& [source, from, to] = panZoom;
    const TRect shown{EdgeAt(from.Left, to.Left, step), EdgeAt(from.Top, to.Top, step),
                      EdgeAt(from.Right, to.Right, step), EdgeAt(from.Bottom, to.Bottom, step)};
    PixelArea part = PixelArea::Of(shown);
    const bool cutAcross = ClipSpan(part.X, part.Width, source->GetWidth());
    const bool cutDown = ClipSpan(part.Y, part.Height, source->GetHeight());

    PixelArea dest{0, 0, FrameBitmap.GetWidth(), FrameBitmap.GetHeight()};
    if (cutAcross || cutDown) {
        dest = FitCentered(part, FrameBitmap.GetSize());
        drawBackground(FrameBitmap.GetCanvas());
    }
    source->RenderToTBitmap(FrameBitmap, dest, part);
}

}  // namespace qm
