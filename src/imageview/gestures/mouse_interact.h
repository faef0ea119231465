// What the mouse does in an image view, and what it reports about layers.
#pragma once

#include <cstdint>

#include "platform/enum_set.h"

namespace qm {

enum TIEMouseInteractItems : std::uint8_t {
    miZoom,    // a left click zooms in, a right click out
    miScroll,  // drag the picture
    miSelect,
    miSelectPolygon,
    miSelectCircle,
    miSelectZoom,
    miSelectMagicWand,
    miSelectLasso,
    miMoveLayers,
    miResizeLayers,
    miRotateLayers,
    miMovingScroll,  // the picture glides along with the mouse, with no button held
};
using TIEMouseInteract = EnumSet<TIEMouseInteractItems>;

enum TIELayerEvent : std::uint8_t {
    ielSelected,
    ielMoved,
    ielResized,
    ielMoving,
    ielResizing,
    ielRotating,
    ielRotated,
    ielBeginResizing,
    ielBeginMoving,
};

// What is left of `wanted` once the item that is new in it has pushed out those that it cannot work with.
TIEMouseInteract CompatibleInteractions(TIEMouseInteract current, TIEMouseInteract wanted);

}  // namespace qm
