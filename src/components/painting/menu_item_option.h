// What a style can learn about a menu item from the option that Qt hands it.
#pragma once

#include <QAction>
#include <QStyleOptionMenuItem>

namespace qm {

inline QString CaptionOf(const QStyleOptionMenuItem& item) {
    return item.text.section('\t', 0, 0);
}
inline QString ShortcutOf(const QStyleOptionMenuItem& item) {
    return item.text.section('\t', 1).trimmed();
}
inline bool IsSeparator(const QStyleOptionMenuItem& item) {
    return item.menuItemType == QStyleOptionMenuItem::Separator;
}
inline bool IsTicked(const QStyleOptionMenuItem& item) {
    return item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked;
}

// The option does not name its action, and while a menu is measured it has no place either: this goes by the text.
QAction* ActionOf(const QStyleOptionMenuItem& item, const QWidget* menu);

void PaintSubmenuArrow(QPainter& painter, const QStyleOptionMenuItem& item, const QRect& row, const QColor& color);

}  // namespace qm
