// The text, icon and open look that flat menu items and buttons share.
#pragma once

#include <QPainter>
#include <QRect>
#include <QString>

#include "components/skin/skin_look.h"

namespace qm::skin {

struct ItemState {
    bool Enabled = true;
    bool Selected = false;  // drawn highlighted
    bool Checked = false;
    bool Pressed = false;
    bool Default = false;
    bool OnMenuBar = false;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
};

struct ItemText {
    QString Caption;
    QString Shortcut;
    QColor Color;
    QColor Background;
    Qt::Alignment Alignment = Qt::AlignLeft;
};

// The colour that PaintItemText gives the text.
QColor ItemTextColor(const SkinLook& look, const ItemText& text, const ItemState& state);

// One line in the painter's font, vertically centred, with the shortcut at the far end.
void PaintItemText(QPainter& painter, const SkinLook& look, const QRect& box, const ItemText& text,
                   const ItemState& state);

// Dimmed at rest, lifted over a shadow when selected, grey when disabled.
void PaintItemIcon(QPainter& painter, const SkinLook& look, QPoint position, QImage icon, const ItemState& state,
                   const QColor& highlight);

// An item whose menu is open: a tab with a shadow at its right. The soft shadow takes 7 pixels of the box, the plain
// one 2.
void PaintSelectedBarItem(QPainter& painter, const SkinLook& look, const QRect& box, const QColor& barColor,
                          bool softShadow);

}  // namespace qm::skin
