// Makes the way a layer is displayed part of its bitmap. The picture stays where it was shown.
#pragma once

#include "document/layers/layer.h"

namespace qm {

// Resamples the bitmap to the display size, with `viewFilter` unless the layer has a filter of its own.
void ApplyLayerSize(TIELayer& layer, TResampleFilter viewFilter);

// Turns the bitmap; the uncovered corners are transparent and of the colour `background`.
void ApplyLayerRotation(TIELayer& layer, TResampleFilter viewFilter, TColor background);

// Keeps an inclusive rectangle of the bitmap; an empty one changes nothing.
void CropLayer(TIELayer& layer, const TRect& box);

// Cuts off the fully transparent margins.
void CropLayerToOpaque(TIELayer& layer);

}  // namespace qm
