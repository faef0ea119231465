// The steps of the transitions that copy and stretch rectangles of the end picture, and of the frame itself.
// Rectangles are (x, y, width, height) unless said otherwise; the rows of the effect table put the steps together.
#pragma once

#include "imagecore/transitions/transition_geometry.h"

namespace qm::transitions {

constexpr TRect Box(int x, int y, int width, int height) {
    return TRect::Sized(x, y, width, height);
}

// The whole end picture stretched into `dest`.
void Expand(const TransitionFrame& frame, const TRect& dest);
// A part of the end picture stretched into `dest`.
void Stretch(const TransitionFrame& frame, const TRect& part, const TRect& dest);
// A part of the end picture copied to the same place.
void Uncover(const TransitionFrame& frame, const TRect& part);
// A part of the end picture copied unscaled with its top-left corner at `corner`.
void Place(const TransitionFrame& frame, const TRect& part, QPoint corner);

// The unrolling roll, in pixels, when `part` of `full` is unrolled.
int RollWidth(int part, int full);
// A part of the end picture mirrored across the axis of the roll into `dest`; both rectangles are (left, top, right,
// bottom), and the mirrored stretch grows by a pixel at both ends.
void Roll(const TransitionFrame& frame, const TRect& part, const TRect& dest, Qt::Orientation axis);

// What the frame shows already, moved unscaled to `corner` or squeezed into `dest`. The old picture thus moves
// again with every frame.
void MoveFrame(const TransitionFrame& frame, const TRect& part, QPoint corner);
void SqueezeFrame(const TransitionFrame& frame, const TRect& dest);

enum class PageEdge : std::uint8_t { Plain, Lined };
void FlipPage(const TransitionFrame& frame, PageEdge edge);

}  // namespace qm::transitions
