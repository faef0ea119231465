// The JPEG and JPEG 2000 members of the parameter set.
#pragma once

#include <cstdint>
#include <tuple>

#include "metadata/jpeg/marker_list.h"

namespace qm {

enum class TIEJpegColorSpace : std::uint8_t { RGB, Gray, YCbCr, CMYK, YCCK };
enum class TIEJpegDctMethod : std::uint8_t { AccurateInteger, FastInteger, Float };
// How the chroma of YCbCr output is thinned out: 2 x 1, 2 x 2 or not at all.
enum class TIEJpegSubsampling : std::uint8_t { Medium, High, None };
// FitSize reduces as far as it can while the picture stays at least Width x Height.
enum class TIEJpegScale : std::uint8_t { FitSize, Full, Half, Quarter, Eighth };

struct JpegParams {
    TIEJpegColorSpace JPEGColorSpace = TIEJpegColorSpace::YCbCr;
    int JPEGQuality = 80;  // 1 to 100
    TIEJpegDctMethod JPEGDCTMethod = TIEJpegDctMethod::AccurateInteger;
    TIEJpegSubsampling JPEGSubsampling = TIEJpegSubsampling::High;
    bool JPEGOptimalHuffman = false;
    int JPEGSmooth = 0;  // 0 to 100
    bool JPEGProgressive = false;
    TIEJpegScale JPEGScale = TIEJpegScale::Full;
    TIEMarkerList JPEGMarkers;  // kept by the last read, written by the next write
    int JPEGScaleUsed = 1;      // the denominator of the last read
    bool JPEGAutoRotate = false;
    bool JPEGGetExifThumbnail = false;

    // What AssignSaveOptions copies.
    static constexpr std::tuple SaveOptions{&JpegParams::JPEGColorSpace,     &JpegParams::JPEGQuality,
                                            &JpegParams::JPEGDCTMethod,      &JpegParams::JPEGSubsampling,
                                            &JpegParams::JPEGOptimalHuffman, &JpegParams::JPEGSmooth,
                                            &JpegParams::JPEGProgressive};
};

enum class TIEJ2kColorSpace : std::uint8_t { Gray, RGB, YCbCr };
// Layer-resolution-component-position or resolution-layer-component-position order.
enum class TIEJ2kProgression : std::uint8_t { LRCP, RLCP };

struct Jpeg2000Params {
    TIEJ2kColorSpace J2KColorSpace = TIEJ2kColorSpace::RGB;
    double J2KRate = 1.0;
    TIEJ2kProgression J2KProgression = TIEJ2kProgression::LRCP;

    // What AssignSaveOptions copies.
    static constexpr std::tuple SaveOptions{&Jpeg2000Params::J2KColorSpace, &Jpeg2000Params::J2KRate,
                                            &Jpeg2000Params::J2KProgression};
};

}  // namespace qm
