// The chance that scatters the pieces of the noisy transitions.
#pragma once

namespace qm {

// Uniform from 0 to `limit` - 1, and 0 for a limit of 0.
int RandomBelow(int limit);

}  // namespace qm
