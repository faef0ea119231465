#include "imageview/vector/vect_interact.h"

#include <utility>

namespace qm {
namespace {

// Each mode, in order of precedence, with the kind that a drag makes in it.
constexpr std::pair<TIEVMouseInteractItem, TIEVObjKind> kModes[] = {
    {mivMeasureArea, iokNone},
    {mivMeasurePerimeter, iokNone},
    {mivNewLine, iokLine},
    {mivNewLineLabel, iokLineLabel},
    {mivNewBox, iokBox},
    {mivNewEllipse, iokEllipse},
    {mivNewBitmap, iokBitmap},
    {mivNewText, iokText},
    {mivNewMemo, iokMemo},
    {mivEditObjects, iokNone},
    {mivDragLength, iokLine},
    {mivNewRuler, iokRuler},
    {mivNewPolyline, iokNone},
    {mivNewAngle, iokNone},
    {mivNewExtension, iokExtension},
    {mivEditPolylinePoints, iokNone},
};

}  // namespace

TIEVMouseInteract SingleMode(TIEVMouseInteract current, TIEVMouseInteract wanted) {
    for (const auto& [mode, kind] : kModes) {
        if ((wanted - current).Has(mode)) return wanted & TIEVMouseInteract{mode, mivNoClickCreate};
    }
    return wanted;
}

TIEVObjKind DraggedKind(TIEVMouseInteract modes) {
    for (const auto& [mode, kind] : kModes) {
        if (modes.Has(mode)) return kind;
    }
    return iokNone;
}

}  // namespace qm
