// The 8 x 8 matrix behind every ordered dither to black and white.
#pragma once

#include <cstdint>

namespace qm {

// Whether the pixel at (x, y) turns white; `level` runs from 0 (never) to 64 (always).
constexpr bool DithersToWhite(int x, int y, int level) {
    constexpr std::uint8_t kMatrix[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},     //
        {48, 16, 56, 24, 50, 18, 58, 26},  //
        {12, 44, 4, 36, 14, 46, 6, 38},    //
        {60, 28, 52, 20, 62, 30, 54, 22},  //
        {3, 35, 11, 43, 1, 33, 9, 41},     //
        {51, 19, 59, 27, 49, 17, 57, 25},  //
        {15, 47, 7, 39, 13, 45, 5, 37},    //
        {63, 31, 55, 23, 61, 29, 53, 21},
    };
    return kMatrix[x & 7][y & 7] < level;
}

}  // namespace qm
