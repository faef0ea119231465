// Writes the pixels of a page.
#pragma once

#include "formats/tiff/tiff_plan.h"
#include "metadata/tiff/directory.h"

namespace qm::tiff {

// The stream that a TIFF structure is being written to.
struct TiffOutput {
    TStream& Stream;
    std::int64_t Base;  // the position of offset 0

    // Where the next byte goes. Throws EWriteError beyond 4 GB.
    std::uint32_t Offset() const;
};

// Writes the strips, and adds the tags that locate them to `directory`.
void TiffWriteStrips(const TiffOutput& out, const PagePlan& plan, const TIOParamsVals& params,
                     TTiffDirectory& directory, TIEProgressState& progress);

}  // namespace qm::tiff
