// Shares the rows of a picture out among the processor's cores.
#pragma once

#include <cstdint>
#include <functional>

namespace qm {

// Works on the rows first .. end - 1.
using RowSliceWork = std::function<void(int first, int end)>;

// Cuts rows 0 .. rowCount - 1 into at most `workers` slices of equal height and runs them side by side.
// The first slice runs on the calling thread, so that one may report progress. Returns when all are
// done, and rethrows the first failure. A bitmap on a temporary file has one row mapped at a time:
// pass one worker for it.
void ParallelRows(int rowCount, int workers, const RowSliceWork& work);

// The number of workers that a job over so many pixels repays: one for a small job, at most one per core.
int WorkersForPixels(std::int64_t pixels);

}  // namespace qm
