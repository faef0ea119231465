// One pass over independent rows, on as many cores as it repays, with progress on the calling thread.
#pragma once

#include <functional>

#include "imagecore/progress.h"

namespace qm {

class TIEBitmap;

// Every worker gets a copy of this function, so what it captures by value is scratch space of that worker.
using RowWork = std::function<void(int row)>;

// The percentage that stands for "row `row` is done".
using RowPercent = std::function<double(int row)>;

// Runs `work` on rows 0 .. rowCount - 1. `progress` hears of every row, in order, whatever the number of workers.
void RunRowPass(int rowCount, int workers, const RowWork& work, const TIEProgressEvent& progress = {},
                const RowPercent& percent = {});

// The workers for a pass that fetches rows of these bitmaps: one if either lies on a temporary file.
int WorkersFor(const TIEBitmap& bitmap);
int WorkersFor(const TIEBitmap& source, const TIEBitmap& dest);

}  // namespace qm
