// Mirror images and quarter turns: exact, and for every pixel format.
#pragma once

#include <cstdint>

namespace qm {

class TIEBitmap;

enum TFlipDir : std::uint8_t { fdHorizontal, fdVertical };

// These two take the alpha channel along. Positive `quarters` turn counter-clockwise.
void IEFlip(TIEBitmap& bitmap, TFlipDir direction);
void TurnByQuarters(TIEBitmap& bitmap, int quarters);

// The turned pixels with their palette, but without the alpha channel.
TIEBitmap TurnedPixels(const TIEBitmap& source, int quarters);

}  // namespace qm
