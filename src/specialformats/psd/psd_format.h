// PSD documents of version 1: a merged picture, and the layers that it was made of.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "document/layers/layer.h"
#include "formats/common/format_routines.h"

namespace qm {

// Bottom first. A mask follows the layer that it belongs to.
using PsdLayerList = std::vector<std::unique_ptr<TIELayer>>;

bool IsPsdStream(TStream& stream);

// The merged picture. That of a document of one layer has the layer's transparency.
void PsdReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress);

// The layers. Only when there are none, their channels are coded in a way that we cannot decode, or a thumbnail is
// wanted and found, is the bitmap filled instead.
PsdLayerList PsdReadLayeredImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

// A picture with transparency becomes one layer of the whole picture, which carries it; a bilevel one is written as
// grey to keep it, and a palette one as RGB unless its index 255 alone is transparent. ie32f cannot be written.
void PsdWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

// The layers are stored at their display size, in the pixel format of `merged`.
void PsdWriteLayeredImage(TStream& stream, const TIEBitmap& merged, std::span<const TIELayer* const> layers,
                          TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
