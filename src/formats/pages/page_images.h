// The codings of a picture that PostScript and PDF pages share. The picture is ie1g or ie24RGB.
#pragma once

#include "formats/common/writing.h"
#include "formats/tiff/ccitt.h"

namespace qm::pages {

// The bitmap in one of the two formats, which BitsPerSample and SamplesPerPixel describe afterwards. Throws
// EWriteError for an empty bitmap or paper.
ConvertedImage PageImage(const TIEBitmap& bitmap, QSize paper, TIOParamsVals& params);

// From the top and without padding; colours have red first, and a set bit is white.
Bytes PlainRows(const TIEBitmap& image);

// For a CCITTFaxDecode filter with BlackIs1, which gives back PlainRows.
Bytes FaxCodedRows(const TIEBitmap& image, CcittCoding coding);
// That filter's parameter K.
constexpr int FaxK(CcittCoding coding) {
    return coding == CcittCoding::Group4 ? -1 : 1;
}

// With the JPEG options of `params`, but as YCbCr where they ask for inks, or for grey without `allowGray`.
Bytes JpegCoded(const TIEBitmap& image, TIOParamsVals& params, bool allowGray, TIEProgressState& progress);

}  // namespace qm::pages
