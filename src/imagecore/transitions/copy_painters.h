// The transitions that copy and stretch rectangles of the end picture.
#pragma once

#include "imagecore/transitions/transition_geometry.h"

namespace qm::transitions {

// The anchors place a rectangle that grows with the progress. It shows its own part of the end picture, or all of it.
void Wipe(const TransitionFrame& frame, Anchor x, Anchor y);
void Expand(const TransitionFrame& frame, Anchor x, Anchor y);
// That part of the end picture is magnified over the frame, and shrinks to its true size.
void Shrink(const TransitionFrame& frame, Anchor x, Anchor y);

// The frame is cut into halves or quarters, each of which grows from its outer edges.
enum class Split : std::uint8_t { Sides, TopAndBottom, Quarters };
void WipeInward(const TransitionFrame& frame, Split split);
void ExpandInward(const TransitionFrame& frame, Split split);
void SlideQuarters(const TransitionFrame& frame);

void SlideIn(const TransitionFrame& frame, Edge from);
void BuildUp(const TransitionFrame& frame, Edge from);
void Unroll(const TransitionFrame& frame, Edge from);

// These move what the frame shows already, so the old picture moves again with every frame.
void PushOut(const TransitionFrame& frame, Edge toward);
void Squeeze(const TransitionFrame& frame, Edge toward);

enum class PageEdge : std::uint8_t { Plain, Lined };
void FlipPage(const TransitionFrame& frame, PageEdge edge);

}  // namespace qm::transitions
