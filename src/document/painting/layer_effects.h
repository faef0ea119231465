// The pictures that masked, rotated and magnifying layers show in place of their plain bitmaps.
#pragma once

#include <memory>

#include "document/layers/layer.h"
#include "document/viewport/viewport.h"

namespace qm {

// While it lives, the layer's bitmap has an alpha channel that is limited by the grey of `mask`.
class [[nodiscard]] MaskedAlpha {
public:
    MaskedAlpha(TIELayer& layer, TIELayer& mask);
    MaskedAlpha(const MaskedAlpha&) = delete;
    MaskedAlpha& operator=(const MaskedAlpha&) = delete;
    ~MaskedAlpha();

private:
    TIELayer& layer_;
    std::unique_ptr<TIEBitmap> ownAlpha_;
};

// The layer at its display size and angle, with transparent corners.
TIEBitmap RotatedPictureOf(const TIELayer& layer);

// Gives a lens's bitmap its display size.
void ResizeLens(TIELayer& lens);

// Fills a lens's bitmap with an enlargement of `composition`, which shows `viewport`, or of the canvas.
void RefreshLens(TIELayer& lens, const Viewport& viewport, const TIEBitmap& composition, const TIEBitmap& canvas,
                 TResampleFilter filter);

}  // namespace qm
