// Separable Gaussian blur in fixed point. The radius is the standard deviation in pixels.
#pragma once

#include <array>
#include <cstdint>

#include "imagecore/progress.h"

namespace qm {

class TIEBitmap;

struct TIEGaussKernel {
    static constexpr int kMaxHalfWidth = 100;

    int HalfWidth = 1;                                // taps in use on each side of the centre
    std::array<int, kMaxHalfWidth + 1> IntWeights{};  // by distance from the centre; 65536 is 1
};

TIEGaussKernel IEBuildGaussKernel(double radius);

// One pass over `count` pixels of one or of three bytes; the edge pixels repeat.
void IEGaussBlurRow8(const TIEGaussKernel& kernel, const std::uint8_t* source, std::uint8_t* dest, int count);
void IEGaussBlurRow24(const TIEGaussKernel& kernel, const std::uint8_t* source, std::uint8_t* dest, int count);

// For `ie8g` and `ie24RGB`; other formats are left alone.
void IEGaussBlur(TIEBitmap& bitmap, double radius, const TIEProgressEvent& progress = {});

// Blurs an inclusive rectangle of an `ie8g` bitmap as if it were the whole picture.
void IEBlurGrayRect(TIEBitmap& bitmap, int x1, int y1, int x2, int y2, double radius);

}  // namespace qm
