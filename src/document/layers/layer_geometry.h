// Where layers lie in a viewport: their boxes and grips, what is under a point, and their own pixel coordinates.
#pragma once

#include <array>

#include "document/layers/layer_stack.h"
#include "document/selection/grip.h"
#include "document/viewport/viewport.h"

namespace qm {

// Between client pixels and those of the layer's bitmap. A layer without pixels answers as for its corner.
int ClientToLayerX(const Viewport& viewport, const TIELayer& layer, int x);
int ClientToLayerY(const Viewport& viewport, const TIELayer& layer, int y);
int LayerToClientX(const Viewport& viewport, const TIELayer& layer, int x);
int LayerToClientY(const Viewport& viewport, const TIELayer& layer, int y);
QPoint ClientToLayer(const Viewport& viewport, const TIELayer& layer, QPoint point);
QPoint LayerToClient(const Viewport& viewport, const TIELayer& layer, QPoint point);
TRect ClientBoxOf(const Viewport& viewport, const TIELayer& layer, const TRect& box);

// The corners of the turned layer in canvas pixels, clockwise from the upper left, and the box of its turned picture.
std::array<QPoint, 4> RotatedCornersOf(const TIELayer& layer);
TRect RotatedBoxOf(const TIELayer& layer);

// True when the layer is simply the picture that the viewport shows.
bool FillsCanvas(const LayerStack& layers, const TIELayer& layer);

LayerPlacement PlaceLayer(const Viewport& viewport, const LayerStack& layers, const TIELayer& layer);
// The pixel of the drawn picture that a client column or row shows, for a placement with a PicturePosition: through
// the viewport's own conversion, so that what the pointer is over is exactly what it is shown to be over, and pixels
// of different layers line up.
int ShownPictureX(const Viewport& viewport, const LayerPlacement& placement, int x);
int ShownPictureY(const Viewport& viewport, const LayerPlacement& placement, int y);
// Stores every layer's placement in it. What follows below reads those.
void PlaceLayers(const Viewport& viewport, LayerStack& layers);

// In client pixels.
QPoint RotationCenterOf(const Viewport& viewport, const TIELayer& layer);

// The squares of the grips from Grip::TopLeft to Grip::Center.
using LayerGrips = std::array<TRect, 9>;
LayerGrips GetLayerGrips(const Viewport& viewport, const TIELayer& layer);
// The first one that contains the point.
Grip GetLayerGripAt(const Viewport& viewport, const TIELayer& layer, QPoint point);

bool IsPointInLayer(const TIELayer& layer, QPoint point);

struct LayerPick {
    bool SelectableOnly = true;
    bool TransparentToo = false;  // a layer is also found where its alpha is 0
};
// The topmost visible layer under a client point, or -1.
int FindLayerAt(const Viewport& viewport, const LayerStack& layers, QPoint point, LayerPick pick);

}  // namespace qm
