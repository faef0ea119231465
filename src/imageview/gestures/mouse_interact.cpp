#include "imageview/gestures/mouse_interact.h"

namespace qm {
namespace {

struct Rule {
    TIEMouseInteractItems Item;
    bool OnlyWhenNew;
    TIEMouseInteract Companions;  // besides miMovingScroll, which goes with everything
};

// The first one that applies decides.
constexpr Rule kRules[] = {
    {miScroll, true, {miZoom}},
    {miSelect, true, {miZoom}},
    {miSelectPolygon, true, {}},
    {miSelectCircle, true, {miZoom}},
    {miSelectLasso, true, {miZoom}},
    {miSelectZoom, true, {miZoom}},
    {miZoom, true, {miScroll, miSelect, miSelectCircle, miSelectZoom, miSelectLasso}},
    {miSelectMagicWand, true, {}},
    {miRotateLayers, false, {miMoveLayers}},
    {miMoveLayers, false, {miResizeLayers}},
    {miResizeLayers, false, {miMoveLayers}},
};

constexpr auto kExclusiveItems = TIEMouseInteract::FromBits((1U << miMovingScroll) - 1);

}  // namespace

TIEMouseInteract CompatibleInteractions(TIEMouseInteract current, TIEMouseInteract wanted) {
    for (const Rule& rule : kRules) {
        if (!wanted.Has(rule.Item) || (rule.OnlyWhenNew && current.Has(rule.Item))) continue;
        return wanted - (kExclusiveItems - rule.Companions - TIEMouseInteract{rule.Item});
    }
    return wanted;
}

}  // namespace qm
