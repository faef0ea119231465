// Mirror images and quarter turns: exact, for every pixel format, alpha channel included.
#pragma once

#include <cstdint>

namespace qm {

class TIEBitmap;

enum TFlipDir : std::uint8_t { fdHorizontal, fdVertical };

void IEFlip(TIEBitmap& bitmap, TFlipDir direction);

// Positive `quarters` turn counter-clockwise.
void TurnByQuarters(TIEBitmap& bitmap, int quarters);

// Reallocates `dest` and fills it with the turned pixels and the palette; the alpha channel is left out.
void TurnPixelsByQuarters(const TIEBitmap& source, TIEBitmap& dest, int quarters);

}  // namespace qm
