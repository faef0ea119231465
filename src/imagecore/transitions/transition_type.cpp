#include "imagecore/transitions/transition_type.h"

#include <algorithm>
#include <cmath>

#include "platform/arithmetic.h"

namespace qm {
namespace {

double Progress(double elapsed, TIETransitionTiming timing) {
    constexpr double kShift = 2.718;  // the decimal, not e
    switch (timing) {
        case ttExponential: return std::exp(5 * elapsed - kShift) / 10;
        case ttLogarithmic: return elapsed > 0 ? (std::log(10 * elapsed) + kShift) / 5 : 0;
        default: return elapsed;
    }
}

}  // namespace

int TransitionStepAt(double elapsed, TIETransitionTiming timing) {
    return std::clamp(Trunc(Progress(elapsed, timing) * kLastTransitionStep), 0, kLastTransitionStep);
}

}  // namespace qm
