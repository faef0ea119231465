// TIFF 6.0 files, and the tests that tell them from the other formats that use their container.
#pragma once

#include "formats/common/format_routines.h"

namespace qm {

// These test the content at the stream's position, from which its offsets count, and leave the position as it is.

// Also true for the camera files that have a picture in their first directory.
bool IsTiffStream(TStream& stream);
bool IsTiffCameraRaw(TStream& stream);
bool IsHdPhotoStream(TStream& stream);
// TIFF, and no camera file.
bool IsPlainTiffStream(TStream& stream);
// A TIFF header whose first directory is not whole before the end of the stream, as in a file cut short. IsTiffStream
// passes it, but so does many a file of another format that holds such a header in its first bytes.
bool TiffEndsBeforeFirstDirectory(TStream& stream);

struct TiffReadOptions {
    bool ParamsOnly = false;
    bool RelativeOffsets = true;  // offsets count from the TIFF header, not from the start of the stream
    bool IgnoreAlpha = false;
    bool Thumbnail = false;         // a page above 400 pixels is refused, and one that states no size is attempted
    bool DefaultResolution = true;  // stands in for missing resolution tags, which otherwise give 0
};

// Reads the page TIFFImageIndex. An index behind the last page reads nothing and is no failure.
void TiffReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                   TIEProgressState& progress);
// Answers the number of pages.
int TiffReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const TiffReadOptions& options,
                  TIEProgressState& progress);

// Both answer 0 for what is no TIFF. The stream's position stays.
int TiffImageCount(TStream& stream);
int TiffPageCountOfFile(const QString& fileName);

struct TiffWriteOptions {
    // The stream stands at the header of a little-endian TIFF, which gets the page before its page TIFFImageIndex, or
    // at its end.
    bool Insert = false;
    bool RelativeOffsets = true;
};

// Writes a little-endian file of one page.
void TiffWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);
// Without a bitmap the page holds only the EXIF data. Answers the number of pages that the file has now; 0 on failure.
int TiffWriteImage(TStream& stream, const TIEBitmap* bitmap, TIOParamsVals& params, const TiffWriteOptions& options,
                   TIEProgressState& progress);

}  // namespace qm
