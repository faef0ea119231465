// JPEG files, through libjpeg. TIFF, DICOM, PSD, PostScript and PDF use it for their embedded JPEG data.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

struct EIEJpegException : Exception {
    using Exception::Exception;
};

struct JpegReadOptions {
    TStream* Tables = nullptr;  // of an abbreviated stream
    bool ParamsOnly = false;
    bool KeepYCbCr = false;         // three components come as the file holds them, neither converted nor swapped
    bool ReadMetadata = false;      // IPTC, EXIF and XMP
    bool InvertCMYK = false;        // the file holds ink amounts, not 255 minus them
    bool ReleaseAppliedICC = true;  // a profile that was applied is marked so, and its markers are dropped
    bool ReadICC = true;
    int MaxRows = -1;           // all of them
    bool NativeFormat = false;  // grey gives ie8g and CMYK ieCMYK
    bool StoredRGB = false;     // three components are red, green and blue, whatever the markers say
    bool CarryInks = false;     // inks turned into colours are kept beside the picture in params.Carried
};

struct JpegWriteOptions {
    bool PlainInks = false;  // CMYK is stored as ink amounts, not as 255 minus them
};

// The image may begin up to 149 bytes behind the stream's position. A stream that ends inside the scan data yields
// what it has, and warnings in JPEGWarningCount.
void JpegReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                   TIEProgressState& progress);
struct JpegRows {
    int Stored = 0;
    int FromData = 0;  // of them, those stored before the data ran out; the others the codec completed
};
JpegRows JpegReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const JpegReadOptions& options,
                       TIEProgressState& progress);

// Writes JPEGMarkers too, but for those that no segment can hold. A codec error sets the abort flag and is thrown as
// EIEJpegException.
void JpegWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);
void JpegWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, const JpegWriteOptions& options,
                    TIEProgressState& progress);

// Brings JPEGMarkers up to date with the resolution and the IPTC, EXIF and XMP fields.
void JpegUpdateMetadataMarkers(TIOParamsVals& params);

// The following leave the stream's position as it is.

bool IsJpegStream(TStream& stream);

// The position of the start of image, which `search` looks for in the next 150 bytes; -1 when there is none. Without
// `search` the answer is 0 or -1.
std::int64_t JpegFindSOI(TStream& stream, bool search);

// Up to and including the end of image, or else to the end of the stream.
std::int64_t JpegStreamLength(TStream& stream);

// Joins the chunks of an embedded profile into the input profile.
void JpegReadICCProfile(TStream& stream, TIOParamsVals& params);

}  // namespace qm
