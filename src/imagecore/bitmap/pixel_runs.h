// Routines on runs of pixels inside a row: channel order, inversion and runs of bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/graphics/color.h"

namespace qm {

// Copies 3-byte pixels, exchanging the first and third byte of each. `dest` may be `source`.
void IECopyRGBSwapped(void* dest, const void* source, int count);
// Exchanges the first and third byte of each 3-byte pixel in place.
void IESwapRGBRun(void* pixels, int count);
inline void IESwapRGBTriples(void* pixels, int count) {
    IESwapRGBRun(pixels, count);
}
// Exchanges the first and third word of each 6-byte pixel in place.
void IESwapRGB48Run(void* pixels, int count);

void IEInvertBytes(void* buffer, std::size_t count);

// Copies a run of bits and keeps the bits of `dest` around it; bit 0 is the most significant of
// byte 0. Only the bytes that the run touches are read. The two runs must not overlap.
void IECopyBitsBlock(std::uint8_t* dest, const std::uint8_t* source, int destBit, int sourceBit, int count);
// The same copy one bit at a time; it leaves both offsets just after the run.
void IECopyBits(std::uint8_t* dest, const std::uint8_t* source, int& destBit, int& sourceBit, int count);
// Sets or clears a run of bits.
void FillBits(std::uint8_t* row, int firstBit, int count, bool value);

// For each byte of a 1-bit row its eight pixels, white for a set bit and black for a clear one.
using OneBitExpandTable = std::array<std::array<TRGB, 8>, 256>;
extern const OneBitExpandTable IE1BitExpandTable;

// Expands the first `width` pixels of a 1-bit row.
void Expand1BitRow(TRGB* dest, const std::uint8_t* source, int width);

}  // namespace qm
