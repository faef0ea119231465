// JPEG inside TIFF: compression 7, where every strip or tile is a JPEG stream, and the old style, where the page is
// one.
#pragma once

#include <QRect>

#include "formats/tiff/tiff_pixels.h"
#include "formats/tiff/tiff_plan.h"
#include "imagecore/bitmap/bitmap.h"

namespace qm::tiff {

class JpegBlockReader {
public:
    // Throws CorruptInput for samples that JPEG cannot hold.
    explicit JpegBlockReader(const PageJob& job);

    void TiffStoreRows(std::size_t index, QRect area);

private:
    void CorrectColors(int rowCount);

    const PageJob& job_;
    TIOParamsVals jpegParams_;  // so that a block's size and resolution do not become the page's
    TIEBitmap block_;
};

void TiffReadOldJpeg(const PageJob& job);

// The colour space of the JPEG streams of a page of that interpretation.
TIEJpegColorSpace JpegColorSpaceOf(Photometric interpretation);

// The whole picture as one JPEG stream. Inks are stored as they are for compression 7, and inverted for the old style.
Bytes TiffWriteJpegData(const PagePlan& plan, int quality, TIEProgressState& progress);

// The tags of an old-style page whose stream is written at `offset`.
void AddOldJpegTags(TTiffDirectory& directory, const PagePlan& plan, ByteView jpeg, std::uint32_t offset);

}  // namespace qm::tiff
