// Measures and paints the flat menu bar and pop-up menus.
#pragma once

#include <QPainter>
#include <QRegion>
#include <QStyleOptionMenuItem>

#include "components/skin/skin_look.h"

namespace qm::skin {

// The room between the edge of a pop-up menu and its items.
int MenuMargin(const SkinLook& look);
QColor MenuBarColor(const SkinLook& look);

// `platformSize` is only ever raised, except for a separator.
QSize MeasureMenuItem(const SkinLook& look, const QStyleOptionMenuItem& item, QSize platformSize);
QSize MeasureBarItem(const SkinLook& look, const QStyleOptionMenuItem& item);

void PaintMenuItem(QPainter& painter, const SkinLook& look, const QStyleOptionMenuItem& item);
void PaintBarItem(QPainter& painter, const SkinLook& look, const QStyleOptionMenuItem& item);
// The whole window of a pop-up menu, beneath its items.
void PaintMenuPanel(QPainter& painter, const SkinLook& look, const QStyleOption& menu);

// The shape of a menu with FlatMenu: its body and the shadow that it casts.
QRegion FlatMenuRegion(const QRect& window);

}  // namespace qm::skin
