// Small pictures for the tests of readers and writers.
#pragma once

#include "imagecore/bitmap/bitmap.h"

namespace qm {

// Smooth, with no two channels alike.
inline TIEBitmap SamplePicture(int width = 37, int height = 23) {
    TIEBitmap picture(width, height, ie24RGB);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.SetRGBPixel(x, y, ToRGB(MakeColor(255 - 150 * x / width, 30 + 200 * y / height, 10)));
        }
    }
    return picture;
}

// The largest difference in any channel; 256 for pictures of different sizes.
inline int LargestDifference(const TIEBitmap& a, const TIEBitmap& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return 256;
    int largest = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            const TRGB p = a.GetPixelRGB(x, y);
            const TRGB q = b.GetPixelRGB(x, y);
            largest = std::max({largest, std::abs(p.R - q.R), std::abs(p.G - q.G), std::abs(p.B - q.B)});
        }
    }
    return largest;
}

}  // namespace qm
