// What the painters of transitions share: their arguments, and the measure of their progress along the frame.
#pragma once

#include "platform/graphics/canvas.h"

namespace qm {

// The frame, and the frame scaled by the percentage with its aspect kept.
struct TransitionProgress {
    int W = 0;
    int H = 0;
    int PW = 0;
    int PH = 0;
    int Percent = 0;

    TRect Frame() const { return {0, 0, W, H}; }
    QPoint Center() const { return {W / 2, H / 2}; }
};

TransitionProgress IETransitionProgressSize(const TRect& rect, int percent);

// The second half of a length; with the first, `length` / 2, it makes up the whole even when that is odd.
constexpr int SecondHalf(int length) {
    return length - length / 2;
}

// A painter draws over the previous frame, which began as a copy of Prev.
struct TransitionFrame : TransitionProgress {
    TCanvas& Canvas;
    const TBitmap& Prev;
    const TBitmap& Next;
    int Density = 1;  // of the triangular wipe
};

using TransitionPainter = void(const TransitionFrame& frame);

enum class Edge : std::uint8_t { Left, Right, Top, Bottom };

constexpr bool IsSideways(Edge edge) {
    return edge == Edge::Left || edge == Edge::Right;
}
constexpr bool IsNear(Edge edge) {
    return edge == Edge::Left || edge == Edge::Top;
}

// The frame as an effect sees it that works along one axis, whichever that is.
struct Lane {
    Lane(const TransitionProgress& progress, bool sideways);

    // From `start` along the axis, and right across the frame.
    TRect Band(int start, int length) const { return Rect(start, 0, start + length, Across); }
    TRect Rect(int start, int from, int end, int to) const {
        return Sideways ? TRect{start, from, end, to} : TRect{from, start, to, end};
    }
    QPoint Point(int along, int across) const { return Sideways ? QPoint(along, across) : QPoint(across, along); }

    bool Sideways;
    int Full;  // W and PW, or H and PH
    int Part;
    int Across;  // and the other two
    int PartAcross;
};

}  // namespace qm
