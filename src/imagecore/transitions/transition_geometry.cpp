#include "imagecore/transitions/transition_geometry.h"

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

}  // namespace qm
