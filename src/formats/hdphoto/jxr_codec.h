// HD Photo pixels to and from bitmaps, through jxrlib.
#pragma once

#include "formats/hdphoto/jxr_container.h"
#include "imagecore/bitmap/bitmap.h"

namespace qm::jxr {

// Whether the library that is installed serves the interface that we were built against.
bool IsCodecAvailable();

// The image's own pixel format if a bitmap can have that, else ie24RGB.
TIEPixelFormat NearestPixelFormat(const Image& image);

// In that format, with an alpha channel where the image has one that is not opaque. `file` is the whole file. Throws
// CorruptInput or EOutOfMemory.
TIEBitmap Decode(Bytes file, const Image& image);

struct EncoderOptions {
    QSizeF Resolution{300, 300};
    double ImageQuality = -1;  // 0 to 1; a negative value counts as 1, which loses nothing
    bool Lossless = false;

    bool UseCodecOptions = false;  // the next three, in place of the two above
    int Quality = 1;               // the quantizer: 1, which loses nothing, to 255
    int Overlap = 1;               // levels of overlap filtering: 0 to 2
    int Subsampling = 3;           // 0 luma only, 1 4:2:0, 2 4:2:2, 3 4:4:4

    int HorizontalTileSlices = 0;  // the number of cuts
    int VerticalTileSlices = 0;
    bool FrequencyOrder = true;
};

// A whole file; of an ie24RGB copy where HD Photo does not have the bitmap's format, and of blue, green, red and alpha
// where the bitmap has transparency, unless it is CMYK. Throws EWriteError.
Bytes Encode(const TIEBitmap& bitmap, const EncoderOptions& options);

}  // namespace qm::jxr
