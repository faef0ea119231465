#include "app/capture/scrolling/scrolling_capture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/capture/scrolling/stitcher.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// A page that loads more whenever its end comes into view has no end of its own.
constexpr std::size_t kMostPieces = 1001;
constexpr qsizetype kMostBytes = qsizetype{1} << 30;

constexpr int kClicksToTop = 100;
constexpr int kMostTurnsToTop = 30;
constexpr double kUsualPixelsPerClick = 50;

// How many steps may show no movement before it is taken for the end. While the content is blank or repeats, the
// picture does not tell, and five windowfuls are tried.
constexpr int kStillSteps = 2;
constexpr int kBlindSteps = 15;

// The pictures taken so far, below a header that is left out of them.
class PieceCollector {
public:
    PieceCollector(ScrollingControl& control, int headerHeight) : control_(control), headerHeight_(headerHeight) {}

    // False when the screen could not be read or there is no room for more.
    bool Collect(double travel) {
        const QImage picture = control_.GrabSettled();
        if (picture.height() <= headerHeight_ || pieces_.size() >= kMostPieces) return false;
        ScrollPiece piece{picture.copy(picture.rect().adjusted(0, headerHeight_, 0, 0)), travel};
        if (!pieces_.empty()) {
            const ScrollPiece& last = pieces_.back();
            if (piece.Picture.size() != last.Picture.size()) return false;
            if (picture.sizeInBytes() * std::ssize(pieces_) > kMostBytes) return false;
            piece.Match = MatchPieces(last.Picture, piece.Picture, last.Match.Moving);
        }
        pieces_.push_back(std::move(piece));
        return true;
    }

    const PieceMatch& LastMatch() const { return pieces_.back().Match; }
    std::size_t Count() const { return pieces_.size(); }
    bool KnowsScale() const { return PixelsPerUnit(pieces_).has_value(); }

    // A third of what moves, so that the pieces overlap well; a single unit until it is known how far that goes.
    double NextTravel(double unit) const {
        const auto scale = PixelsPerUnit(pieces_);
        return scale ? std::max(std::floor(LastMatch().Moving.height() / 3.0 / *scale), std::min(unit, 1.0)) : unit;
    }

    QImage Stitch(std::size_t count, double assumedPixelsPerUnit) const {
        return StitchPieces(std::span(pieces_).first(count), assumedPixelsPerUnit);
    }

private:
    ScrollingControl& control_;
    int headerHeight_;
    std::vector<ScrollPiece> pieces_;
};

void TurnWheelToTop(ScrollingControl& control) {
    QImage last;
    for (int turn = 0; turn < kMostTurnsToTop; ++turn) {
        control.TurnWheel(-kClicksToTop);
        const QImage now = control.GrabSettled();
        if (now == last) return;
        // A caret or a fading scroll bar is no movement.
        if (now.size() == last.size()) {
            const PieceMatch match = MatchPieces(last, now, now.rect());
            if (match.MayBeStill() && !match.BarMoved) return;
        }
        last = now;
    }
}

QImage CaptureScrollingByPixels(ScrollingControl& control, int headerHeight) {
    TurnWheelToTop(control);
    PieceCollector pieces(control, headerHeight);
    if (!pieces.Collect(0)) return {};

    // Steps that showed no movement count only once a later one does.
    std::size_t wanted = 1;
    for (int idleSteps = 0;;) {
        const int clicks = Round(pieces.NextTravel(1));
        control.TurnWheel(clicks);
        if (!pieces.Collect(clicks) || pieces.LastMatch().Shifts.empty()) break;

        const PieceMatch& match = pieces.LastMatch();
        const bool still = match.IsCertain() && match.MayBeStill();
        const bool advanced = (match.Proven && !match.MayBeStill()) || (match.BarMoved && !still);
        if (advanced || (!match.MayBeStill() && pieces.KnowsScale())) wanted = pieces.Count();
        idleSteps = advanced ? 0 : idleSteps + 1;
        if (idleSteps >= (still ? kStillSteps : kBlindSteps)) break;
    }
    return pieces.Stitch(wanted, kUsualPixelsPerClick);
}

// Null when the scroll bar cannot be moved from outside.
QImage CaptureScrollingByBar(ScrollingControl& control, int headerHeight) {
    auto state = control.GetScrollState();
    if (!state) return {};
    control.ScrollTo(state->Top);
    PieceCollector pieces(control, headerHeight);
    if (!pieces.Collect(0)) return {};

    state = control.GetScrollState();
    while (state && state->Position < state->Bottom) {
        const double before = state->Position;
        control.ScrollTo(std::min(before + pieces.NextTravel(std::ceil(state->Line)), state->Bottom));
        state = control.GetScrollState();
        if (!state || state->Position <= before || !pieces.Collect(state->Position - before)) break;
    }
    return pieces.Count() > 1 ? pieces.Stitch(pieces.Count(), 1) : QImage();
}

QImage CaptureBelowHeader(ScrollingControl& control, int headerHeight) {
    const QImage picture = CaptureScrollingByBar(control, headerHeight);
    return picture.isNull() ? CaptureScrollingByPixels(control, headerHeight) : picture;
}

QImage CaptureScrollingListView(ScrollingControl& control, int headerHeight) {
    QImage rows = CaptureBelowHeader(control, headerHeight);
    const QImage header = control.GrabSettled();
    if (rows.isNull() || header.height() < headerHeight || header.width() < rows.width()) return rows;

    QImage list = rows.copy(rows.rect().adjusted(0, -headerHeight, 0, 0));
    if (list.isNull()) throw EOutOfMemory();
    for (int y = 0; y < headerHeight; ++y) std::memcpy(list.scanLine(y), header.constScanLine(y), list.bytesPerLine());
    return list;
}

}  // namespace

QImage CaptureScrollingWindow(ScrollingControl& control) {
    const auto headerHeight = control.GetListHeaderHeight();
    return headerHeight ? CaptureScrollingListView(control, *headerHeight) : CaptureBelowHeader(control, 0);
}

}  // namespace qm
