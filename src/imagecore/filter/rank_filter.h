// Filters that replace a pixel by the darkest or the lightest of its neighbours.
#pragma once

#include "imagecore/progress.h"
#include "platform/rect.h"

namespace qm {

class TIEBitmap;

enum class RankFilterKind { Maximum, Minimum, Opening, Closing };

// `ie24RGB` only. Pixels outside `area`, whose right and bottom are exclusive, are neither read nor changed.
void IEMinimumFilter24(TIEBitmap& bitmap, int radius, RankFilterKind kind, const TRect& area,
                       const TIEProgressEvent& progress = {});

// The last two alternate from pass to pass.
enum class MorphologyKind { Dilate = 1, Erode, DilateFirst, ErodeFirst };

// Dilates or erodes the white of an `ie1g` bitmap (the black with `invert`) with a window of `size`. A border of
// `size / 2 + 1` pixels is cleared of that colour beforehand.
void IEErode1Bit(TIEBitmap& bitmap, int iterations, MorphologyKind kind, int size, bool invert,
                 const TIEProgressEvent& progress = {});

}  // namespace qm
