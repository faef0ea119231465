#include "components/painting/menu_item_option.h"

#include <QStyle>
#include <QWidget>

#include "components/painting/pixel_shapes.h"

namespace qm {

QAction* ActionOf(const QStyleOptionMenuItem& item, const QWidget* menu) {
    if (!menu) return nullptr;
    const QString caption = CaptionOf(item);
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() == IsSeparator(item) && action->text().section('\t', 0, 0) == caption) return action;
    }
    return nullptr;
}

void PaintSubmenuArrow(QPainter& painter, const QStyleOptionMenuItem& item, const QRect& row, const QColor& color) {
    if (item.menuItemType != QStyleOptionMenuItem::SubMenu) return;
    const QRect arrow(RightEdge(row) - 11, row.top() + (row.height() - 6) / 2, 4, 7);
    FillArrow(painter, QStyle::visualRect(item.direction, row, arrow),
              item.direction == Qt::RightToLeft ? Qt::LeftArrow : Qt::RightArrow, color);
}

}  // namespace qm
