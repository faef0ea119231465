#include "imagecore/transitions/transition_random.h"

#include <QRandomGenerator>

namespace qm {

int RandomBelow(int limit) {
    return limit > 0 ? QRandomGenerator::global()->bounded(limit) : 0;
}

}  // namespace qm
