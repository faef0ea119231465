// Windows icon and cursor files.
#pragma once

#include <QSize>
#include <span>

#include "formats/common/format_routines.h"

namespace qm {

struct IcoReadOptions {
    bool ParamsOnly = false;
    bool IgnoreAlpha = false;
};

// These three leave the stream's position as it is.
bool IsIcoStream(TStream& stream);
bool IsCurStream(TStream& stream);
int IcoImageCount(TStream& stream);

int IcoImageCountOfFile(const QString& fileName);

// Reads image ICOImageIndex, or nothing when there is no such image. The file may also be a plain bitmap file, and the
// image a PNG. With NativePixelFormat an unknown bit count throws.
void IcoReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress);
void IcoReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const IcoReadOptions& options,
                  TIEProgressState& progress);

// Reads image CURImageIndex, or nothing. The bitmap gets an alpha channel even when that is opaque.
void CurReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress);
void CurReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const IcoReadOptions& options,
                  TIEProgressState& progress);

struct IcoImageShape {
    QSize Size;
    int BitCount = 0;  // 0 leaves it to BitsPerSample and SamplesPerPixel
};

// Writes the bitmap, resampled, once for each entry of ICOSizes and ICOBitCounts.
void IcoWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);
void IcoWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params,
                   std::span<const IcoImageShape> shapes, TIEProgressState& progress);

}  // namespace qm
