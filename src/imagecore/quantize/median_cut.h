// Palette by variance-based median cut over a histogram of 5 bits per channel.
#pragma once

#include <memory>
#include <span>

#include "imagecore/quantize/quantizer.h"

namespace qm {

// Fills as many entries of `palette` as the `ie24RGB` bitmap yields boxes, 256 at the most. The lookup gives the box
// of a colour, and 0 for a colour in none.
std::unique_ptr<PaletteLookup> StdQuantCreate(const TIEBitmap& bitmap, std::span<TRGB> palette);

}  // namespace qm
