// Pictures for the tests of the bitmap core, in every pixel format and every kind of storage.
#pragma once

#include <array>
#include <ostream>
#include <random>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_equality.h"
#include "imagecore/bitmap/color_words.h"

namespace qm::samples {

inline constexpr std::array kFormats{ie1g, ie8p, ie8g, ie16g, ie24RGB, ie32f, ieCMYK, ieRGB48, ieCIELab, ie32RGB};

// Repeatable noise, with a palette of noise for ie8p.
inline TIEBitmap Noise(int width, int height, TIEPixelFormat format, unsigned seed = 1) {
    std::mt19937 random(seed);
    TIEBitmap bitmap(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < bitmap.GetRowLen(); ++i) bitmap.GetScanLine(y)[i] = random();
        for (int x = 0; format == ie32f && x < width; ++x) bitmap.SetFloatPixel(x, y, random() % 1001 / 1000.0F);
    }
    for (int i = 0; i < bitmap.GetPaletteLength(); ++i) bitmap.SetPaletteColor(i, IEColorToRGB(random() & 0xFFFFFF));
    return bitmap;
}

inline TIEBitmap NoiseWithAlpha(int width, int height, TIEPixelFormat format) {
    TIEBitmap bitmap = Noise(width, height, format);
    bitmap.GetAlphaChannel()->Assign(Noise(width, height, ie8g, 2));
    return bitmap;
}

inline TIEBitmap Filled(int width, int height, TIEPixelFormat format, double value) {
    TIEBitmap bitmap(width, height, format);
    bitmap.Fill(value);
    return bitmap;
}

// An ie8g picture whose pixels count up from 1, row by row.
inline TIEBitmap Numbered(int width, int height) {
    TIEBitmap bitmap(width, height, ie8g);
    for (int i = 0; i < width * height; ++i) bitmap.SetBytePixel(i % width, i / width, i + 1);
    return bitmap;
}

// The green of each pixel of a row, which for a grey picture is its grey.
inline std::vector<int> Levels(const TIEBitmap& bitmap, int y) {
    std::vector<int> levels;
    for (int x = 0; x < bitmap.GetWidth(); ++x) levels.push_back(bitmap.GetPixelRGB(x, y).G);
    return levels;
}

inline PixelArea Whole(const TIEBitmap& bitmap) {
    return {0, 0, bitmap.GetWidth(), bitmap.GetHeight()};
}

}  // namespace qm::samples
