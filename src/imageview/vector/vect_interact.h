// What the mouse does in a vector view.
#pragma once

#include <cstdint>

#include "document/objects/object_record.h"
#include "platform/enum_set.h"

namespace qm {

enum TIEVMouseInteractItem : std::uint8_t {
    mivMeasureArea,  // of the selection that the view's own tools draw
    mivMeasurePerimeter,
    mivNewLine,
    mivNewBox,
    mivNewEllipse,
    mivNewBitmap,
    mivNewText,
    mivEditObjects,  // select, move and resize; a double click edits text
    mivDragLength,   // measures a dragged line, and makes no object
    mivNewRuler,
    mivNewPolyline,  // a point for each press, or freehand; a double click ends it
    mivNewAngle,     // three presses
    mivNewMemo,
    mivNewLineLabel,
    mivEditPolylinePoints,  // drag a point, click a segment to add one, Ctrl+click one to remove it
    mivNoClickCreate,       // no mode of its own: a click without a drag creates nothing
    mivNewExtension,
};

// One mode at a time, with or without mivNoClickCreate.
using TIEVMouseInteract = EnumSet<TIEVMouseInteractItem>;

// The modes that go together with the view's own interactions.
inline constexpr TIEVMouseInteract kMeasuringModes{mivMeasureArea, mivMeasurePerimeter};

// What is left of `wanted` once the mode that is new in it has pushed out the others.
TIEVMouseInteract SingleMode(TIEVMouseInteract current, TIEVMouseInteract wanted);

// The kind that one drag makes in that mode; iokNone in the other modes.
TIEVObjKind DraggedKind(TIEVMouseInteract modes);

}  // namespace qm
