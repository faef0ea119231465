// Measures and paints one item of a side-bar menu, in the classic or the XP style.
#pragma once

#include <QPainter>
#include <QStyleOptionMenuItem>

#include "components/painting/alignment.h"

namespace qm::sidemenu {

struct ItemLook {
    bool Classic = false;
    bool GlyphColumn = false;  // the menu has icons or ticks, so every caption leaves room for one
    TAlignment Alignment = taLeftJustify;
};

QSize MeasureItem(const QStyleOptionMenuItem& item, const ItemLook& look);
// In the painter's font.
void PaintMenuItem(QPainter& painter, const QRect& row, const QStyleOptionMenuItem& item, const ItemLook& look);

}  // namespace qm::sidemenu
