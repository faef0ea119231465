#include "components/sidemenu/side_menu_item.h"

#include <QStyle>
#include <algorithm>

#include "components/painting/menu_item_option.h"
#include "components/painting/pixel_shapes.h"
#include "platform/graphics/color.h"

namespace qm::sidemenu {
namespace {

constexpr int kGlyphSide = 16;

bool IsSelected(const QStyleOptionMenuItem& item) {
    return item.state.testFlag(QStyle::State_Selected);
}
bool IsEnabled(const QStyleOptionMenuItem& item) {
    return item.state.testFlag(QStyle::State_Enabled);
}

void PaintTickBackground(QPainter& painter, const QRect& glyph, bool selected, bool classic) {
    if (classic) {
        painter.fillRect(glyph, ToQColor(clBtnFace));
        if (!selected) painter.fillRect(glyph, QBrush(ToQColor(clBtnHighlight), Qt::Dense4Pattern));
    } else if (selected) {
        painter.fillRect(glyph, ToQColor(clMenu));
    } else {
        StrokeBox(painter, Shrunk(glyph, -1), ToQColor(clHighlight));
    }
}

void PaintTick(QPainter& painter, const QRect& glyph, const QStyleOptionMenuItem& item) {
    const QColor color = ToQColor(IsEnabled(item) ? clBtnText : clBtnShadow);
    if (item.checkType == QStyleOptionMenuItem::Exclusive)
        return StrokeEllipse(painter, CenteredIn(glyph, {6, 6}), color, color);
    for (int stroke = 0; stroke < 3; ++stroke) {
        const QPoint start = glyph.topLeft() + QPoint(4, 6 + stroke);
        StrokePolyline(painter, color, {start, start + QPoint(2, 2), start + QPoint(7, -3)});
    }
}

void PaintGlyph(QPainter& painter, const QRect& glyph, const QStyleOptionMenuItem& item, bool classic) {
    const bool ticked = IsTicked(item);
    if (ticked) PaintTickBackground(painter, glyph, IsSelected(item), classic);
    if (item.icon.isNull()) {
        PaintTick(painter, glyph, item);
    } else {
        item.icon.paint(&painter, glyph, Qt::AlignCenter, IsEnabled(item) ? QIcon::Normal : QIcon::Disabled,
                        ticked ? QIcon::On : QIcon::Off);
    }
    if (!classic || (!ticked && !IsSelected(item))) return;
    const QColor light = ToQColor(clBtnHighlight);
    const QColor dark = ToQColor(clBtnShadow);
    StrokeBevel(painter, Shrunk(glyph, -1), ticked ? dark : light, ticked ? light : dark);
}

QColor TextColor(const QStyleOptionMenuItem& item) {
    if (IsEnabled(item)) return ToQColor(IsSelected(item) ? clHighlightText : clMenuText);
    return ToQColor(IsSelected(item) && ColorToRGB(clHighlight) == ColorToRGB(clBtnShadow) ? clBtnHighlight
                                                                                           : clBtnShadow);
}

void DrawMenuItemText(QPainter& painter, const QRect& box, const QStyleOptionMenuItem& item, Qt::Alignment alignment,
                      const QString& text) {
    const int flags = Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic | Qt::AlignVCenter |
                      QStyle::visualAlignment(item.direction, alignment);
    if (!IsEnabled(item) && !IsSelected(item)) {
        painter.setPen(ToQColor(clBtnHighlight));
        painter.drawText(box.translated(1, 1), flags, text);
    }
    painter.setPen(TextColor(item));
    painter.drawText(box, flags, text);
}

}  // namespace

// The menu itself adds the width of its widest shortcut.
QSize MeasureItem(const QStyleOptionMenuItem& item, const ItemLook& look) {
    QFont font = item.font;
    if (item.menuItemType == QStyleOptionMenuItem::DefaultItem) font.setBold(true);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.size(Qt::TextShowMnemonic, CaptionOf(item)).width();
    if (IsSeparator(item)) {
        if (!item.text.isEmpty() && IsEnabled(item)) return {textWidth + 2 * kGlyphSide, 14};
        return {1, look.Classic ? 12 : 9};  // Qt drops an item without width
    }
    constexpr int kMargins = 34;  // around the glyph, and for the arrow or the gap before the shortcut
    const QSize size(textWidth + kMargins + (look.GlyphColumn ? kGlyphSide : 15),
                     std::max(metrics.height(), kGlyphSide) + 5);
    return look.Classic ? size : size + QSize(2, size.height() % 2);
}

void PaintMenuItem(QPainter& painter, const QRect& row, const QStyleOptionMenuItem& item, const ItemLook& look) {
    const auto visual = [&](const QRect& rect) { return QStyle::visualRect(item.direction, row, rect); };
    const bool hasGlyph = !item.icon.isNull() || IsTicked(item);
    const QRect glyph(row.left() + (look.Classic ? 1 : 2), row.top() + (row.height() - kGlyphSide) / 2,
                      look.GlyphColumn ? kGlyphSide : 0, kGlyphSide);
    const int glyphEnd = RightEdge(glyph) + 3;

    painter.fillRect(row, ToQColor(clMenu));
    if (IsSelected(item)) {
        const int left = look.Classic && hasGlyph ? glyphEnd : row.left();
        painter.fillRect(visual(Between(left, row.top(), RightEdge(row), BottomEdge(row))), ToQColor(clHighlight));
    }
    if (hasGlyph) PaintGlyph(painter, visual(glyph), item, look.Classic);

    QFont font = painter.font();
    if (item.menuItemType == QStyleOptionMenuItem::DefaultItem) font.setBold(true);
    painter.setFont(font);
    const QRect textBox = Between(glyphEnd + (look.Classic ? 2 : 4), row.top(), RightEdge(row) - 1, BottomEdge(row));
    DrawMenuItemText(painter, visual(textBox), item, ToQtAlignment(look.Alignment), CaptionOf(item));
    DrawMenuItemText(painter, visual(textBox.adjusted(0, 0, -9, 0)), item, Qt::AlignRight, ShortcutOf(item));
    PaintSubmenuArrow(painter, item, row, TextColor(item));
}

}  // namespace qm::sidemenu
