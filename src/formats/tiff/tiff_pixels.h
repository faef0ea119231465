// Reads the strips or tiles of a page into a bitmap.
#pragma once

#include "formats/tiff/tiff_page.h"
#include "metadata/progress_state.h"
#include "metadata/tiff/directory_reader.h"

namespace qm::tiff {

// All that the readers of a page's pixels work with.
struct PageJob {
    TiffDirectoryReader& File;
    const TTIFFVars& Page;
    TIEBitmap& Bitmap;
    TIOParamsVals& Params;
    TIEProgressState& Progress;

    // As much of a block as the file has, valid until its next read. One without a byte count goes on to the next
    // block, or to the end.
    ByteView BlockData(std::size_t index) const;
};

// Throws CorruptInput, before the bitmap is touched if the page is of a kind that cannot be read.
void ReadPixels(const PageJob& job, bool ignoreAlpha);

}  // namespace qm::tiff
