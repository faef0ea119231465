// Palette by a self-organising map: a chain of neurons that is drawn toward the colours of sampled pixels.
#pragma once

#include <memory>
#include <span>

#include "imagecore/quantize/quantizer.h"

namespace qm {

// Fills all of `palette`, which is not empty, from an `ie24RGB` bitmap. `quality` runs from 0 (every 30th pixel) to
// 100 (all); -1 goes by the picture's size. The lookup gives the entry with the least sum of channel differences.
std::unique_ptr<PaletteLookup> NeuralQuantCreate(const TIEBitmap& bitmap, std::span<TRGB> palette, int quality);

}  // namespace qm
