// DCX files: PCX images behind a table of their positions, which count from the start of the stream.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

// These two leave the stream's position as it is.
bool IsDcxStream(TStream& stream);
int DcxImageCount(TStream& stream);

int DcxPageCountOfFile(const QString& fileName);

// Reads the page nearest to DCXImageIndex, and makes that the image index.
void DcxReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress);

// Rewrites the whole stream, which is empty or a DCX file, with the bitmap as the page nearest to DCXImageIndex.
void DcxInsertImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

// Replaces whatever the stream held by a file of one page.
void DcxWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
