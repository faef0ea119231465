// The name of every kind of transition, and the painter of those that go by a percentage.
#pragma once

#include "imagecore/transitions/transition_geometry.h"
#include "imagecore/transitions/transition_type.h"

namespace qm {

struct TEffect {
    TIETransitionType Kind;
    const char* Name;
    TransitionPainter* Proc = nullptr;  // null for the kinds that FrameComposer paints itself
};

// Null for iettNone and iettPanZoom.
const TEffect* FindEffect(TIETransitionType kind);

}  // namespace qm
