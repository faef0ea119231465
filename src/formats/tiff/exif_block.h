// Moves EXIF data between a parameter set and the TIFF structures that carry it in JPEG, camera and HD Photo files.
#pragma once

#include <cstdint>

#include "metadata/io_params.h"
#include "platform/io/stream.h"

namespace qm {

// The fields, and the thumbnail as a second page. With the prefix it is the payload of a JPEG APP1 marker.
Bytes IESaveExifToBuffer(TIOParamsVals& params, bool withPrefix);

// Reads such a payload; false when it is another kind. The thumbnail is turned upright. A block without resolution
// tags leaves the resolution as it is.
bool IELoadExifFromBuffer(ByteView block, TIOParamsVals& params);

// The following leave the stream's position as it is.

// The distance from the position to the first TIFF header in the next 128 KB, a camera's variant included; or -1.
std::int64_t IEFindTiffHeader(TStream& stream);

// The fields of the camera file at the position, and as thumbnail the narrower of its first two pages. Always true.
bool IELoadExifFromRawStream(TStream& stream, TIOParamsVals& params);

// Fills `params` as a parameters-only read of a TIFF does, whatever becomes of that read. Always true.
bool IELoadExifFromTiffStream(TStream& stream, TIOParamsVals& params);

// Copies the TIFF-structured file at the input's position with the primary EXIF tags, and the EXIF and GPS directories,
// put into one of its pages. `output` may be `input`. False, with nothing written, when the input has no such
// structure.
bool TiffWriteExifTags(TStream& input, TStream& output, int pageIndex, const TIOParamsVals& params);
bool TiffWriteExifTags(const QString& inputFile, const QString& outputFile, int pageIndex, const TIOParamsVals& params);

}  // namespace qm
