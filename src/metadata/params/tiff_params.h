// The TIFF members of the parameter set.
#pragma once

#include <QString>
#include <cstdint>
#include <tuple>

#include "metadata/codec_hooks.h"
#include "metadata/params/jpeg_params.h"

namespace qm {

// These are the library's own numbers, not the values of the Compression and PhotometricInterpretation tags.
enum class TIETiffCompression : std::uint8_t {
    Uncompressed,
    Huffman,
    Group3Fax,
    Group3Fax2D,
    Group4Fax,
    LZW,
    OldJpeg,
    Jpeg,
    PackBits,
    Zip,
    Deflate,
    Unknown,
};
enum class TIETiffPhotometric : std::uint8_t {
    WhiteIsZero,
    BlackIsZero,
    RGB,
    Palette,
    TransparencyMask,
    CMYK,
    YCbCr,
    CIELab,
};

struct TiffParams {
    TIETiffCompression TIFFCompression = TIETiffCompression::Uncompressed;
    int TIFFImageIndex = 0;
    int TIFFSubIndex = -1;  // from 0: the entry of the page's SubIFDs tag to read in place of the page
    TIETiffPhotometric TIFFPhotometric = TIETiffPhotometric::RGB;
    int TIFFPlanarConfig = 1;
    int TIFFXPos = 0;  // in pixels
    int TIFFYPos = 0;
    int TIFFGetTile = -1;  // from 0: read this tile only
    QString TIFFDocumentName;
    QString TIFFImageDescription;
    QString TIFFPageName;
    int TIFFPageNumber = -1;
    int TIFFPageCount = -1;
    int TIFFOrientation = 1;
    TiffLzwDecodeHook TIFFLzwDecoder = IETiffLzwDecoder;
    TiffLzwEncodeHook TIFFLzwEncoder = IETiffLzwEncoder;
    bool TIFFAutoRotate = false;
    int TIFFJPEGQuality = 80;
    TIEJpegColorSpace TIFFJPEGColorSpace = TIEJpegColorSpace::YCbCr;
    int TIFFZIPCompression = 1;  // 0 fastest, 1 default, 2 best
    int TIFFImageCount = 0;
    int TIFFFillOrder = 1;
    bool TIFFLittleEndian = true;

    // What AssignSaveOptions copies. The orientation is one too, which it sets along with the EXIF one.
    static constexpr std::tuple SaveOptions{&TiffParams::TIFFCompression,  &TiffParams::TIFFPhotometric,
                                            &TiffParams::TIFFPlanarConfig, &TiffParams::TIFFLzwDecoder,
                                            &TiffParams::TIFFLzwEncoder,   &TiffParams::TIFFAutoRotate,
                                            &TiffParams::TIFFJPEGQuality,  &TiffParams::TIFFJPEGColorSpace,
                                            &TiffParams::TIFFFillOrder,    &TiffParams::TIFFZIPCompression};
};

}  // namespace qm
