// Shares the rows of a picture out among the processor's cores.
#pragma once

#include <cstdint>
#include <functional>

namespace qm {

// Works on the rows first .. end - 1; `worker` (0 .. workers - 1) says which worker runs it.
using RowChunkWork = std::function<void(int worker, int first, int end)>;
using RowSliceWork = std::function<void(int first, int end)>;

// Cuts rows 0 .. rowCount - 1 into chunks of consecutive rows, and runs at most `workers` workers side by side that
// take the chunks in order, each the next one left when it is done with its last. So a worker that other programs
// slow down does less of the work, and none waits for it long. Worker 0 is the calling thread, so that one may report
// progress. Returns when all are done, and rethrows the first failure. A bitmap on a temporary file has one row mapped
// at a time: pass one worker for it.
void ParallelChunks(int rowCount, int workers, const RowChunkWork& work);
void ParallelRows(int rowCount, int workers, const RowSliceWork& work);

// The number of workers that a job over so many pixels repays: one for a small job, at most one per core.
int WorkersForPixels(std::int64_t pixels);

}  // namespace qm
