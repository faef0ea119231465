// jxrlib's header without its stray macros, and what both directions need of it. Only for the codec's source files.
#pragma once

#include <cstring>

#include "formats/hdphoto/jxr_container.h"
#include "imagecore/bitmap/pixel_format.h"

#define __ANSI__
#include <JXRGlue.h>
#undef min
#undef max

namespace qm::jxr {

// The pixel formats that a bitmap holds as they are, but that its CMYK bytes are 255 minus the ink.
struct NativeFormat {
    const GUID* Id;
    TIEPixelFormat Format;
};
inline const NativeFormat kNativeFormats[] = {
    {&GUID_PKPixelFormatBlackWhite, ie1g},  {&GUID_PKPixelFormat8bppGray, ie8g},
    {&GUID_PKPixelFormat16bppGray, ie16g},  {&GUID_PKPixelFormat24bppBGR, ie24RGB},
    {&GUID_PKPixelFormat32bppCMYK, ieCMYK}, {&GUID_PKPixelFormat48bppRGB, ieRGB48},
};

// The codec works on whole macroblocks, also at the picture's edges.
constexpr std::int64_t PaddedSide(int side) {
    return (std::int64_t{side} + MB_WIDTH_PIXEL - 1) / MB_WIDTH_PIXEL * MB_WIDTH_PIXEL;
}

// A stream of the library's over one of ours, which must outlive it.
WMPStream AdaptStream(TStream& stream);

}  // namespace qm::jxr
