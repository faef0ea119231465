// The library's grey of whole rows of 24-bit pixels, by given grey weights: (red x R + green x G + blue x B) div 100,
// stored as a byte. An AVX2 form does the same integer arithmetic many pixels at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imagecore/bitmap/color_words.h"

namespace qm {

// `count` pixels in memory order blue, green, red, into `count` bytes.
void GrayRow(const std::uint8_t* pixels, std::size_t count, const GrayWeights& weights, std::uint8_t* gray);
// Each pixel becomes its grey in all three bytes.
void GrayRowInPlace(std::uint8_t* pixels, std::size_t count, const GrayWeights& weights);

// Built for AVX2 alone, and taking plain integers, as an inline function that their file instantiates might stand in
// for the plain file's.
void GrayRowAvx2(const std::uint8_t* pixels, std::size_t count, int red, int green, int blue, std::uint8_t* gray);
void GrayRowInPlaceAvx2(std::uint8_t* pixels, std::size_t count, int red, int green, int blue);

}  // namespace qm
