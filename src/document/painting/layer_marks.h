// What a view draws to point out the current layer.
#pragma once

#include <span>

#include "document/layers/layer.h"
#include "platform/graphics/canvas.h"

namespace qm {

inline constexpr TColor kGripColor = 0xBAFFFF;

void DrawLayerBox(TCanvas& canvas, const TIELayer& layer, const TPen& pen);

// Smooth circles that fill the squares.
void DrawGrips(TCanvas& canvas, std::span<const TRect> squares, const TPen& pen = {},
               const TBrush& brush = {kGripColor}, int opacity = 255);

// Greys every other pixel of a 24-bit bitmap outside the inclusive `box`.
void DimOutside(TBitmap& bitmap, const TRect& box);

}  // namespace qm
