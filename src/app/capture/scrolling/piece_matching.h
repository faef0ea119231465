// How far a window's content has moved up between two pictures of it, told from the pictures alone.
#pragma once

#include <QImage>
#include <QRect>
#include <vector>

namespace qm {

// The columns at the right edge where a scroll bar may be. They do not follow the content, so they are not matched.
int ScrollBarMargin(int width);

struct PieceMatch {
    // The distances that agree with both pictures, ascending. Repeating content allows several, blank content any;
    // none fits when the window shows something else altogether.
    std::vector<int> Shifts;
    // Detail of the one picture was found again in the other, so the shifts are more than just not contradicted.
    bool Proven = false;
    // Something in the margin has changed its place, and not merely its colour.
    bool BarMoved = false;
    // All that has been seen to change so far. Headers, footers and side bars lie outside it.
    QRect Moving;

    bool IsCertain() const { return Proven && Shifts.size() == 1; }
    bool MayBeStill() const { return !Shifts.empty() && Shifts.front() == 0; }
};

// Both are Format_RGB32 and of one size. `moving` comes from the match before, and is empty for the first.
PieceMatch MatchPieces(const QImage& before, const QImage& after, const QRect& moving);

}  // namespace qm
