#include "components/skin/menu_painters.h"

#include <QStyle>
#include <algorithm>

#include "components/painting/glyph.h"
#include "components/painting/menu_item_option.h"
#include "components/painting/pixel_shapes.h"
#include "components/skin/item_painters.h"
#include "components/skin/shades.h"
#include "platform/arithmetic.h"

namespace qm::skin {
namespace {

constexpr QSize kIconSize{16, 16};
constexpr int kFlatShadow = 2;
constexpr int kBarShadow = 7;

int ItemHeight(const QFontMetrics& metrics, bool hasIcon) {
    return std::max(metrics.height() + Round(metrics.height() * 0.75), hasIcon ? kIconSize.height() + 6 : 0);
}

QImage IconOf(const QStyleOptionMenuItem& item) {
    return GlyphFromIcon(item.icon, kIconSize, IsTicked(item) ? QIcon::On : QIcon::Off);
}

ItemState StateOf(const SkinLook& look, const QStyleOptionMenuItem& item) {
    const bool enabled = item.state.testFlag(QStyle::State_Enabled);
    return {.Enabled = enabled,
            .Selected = enabled && look.Properties.DrawSelect && item.state.testFlag(QStyle::State_Selected),
            .Checked = IsTicked(item),
            .Default = item.menuItemType == QStyleOptionMenuItem::DefaultItem,
            .Direction = item.direction};
}

// `indent` is the distance from the edge of the area to that of the items.
void PaintIconColumnGradient(QPainter& painter, const SkinLook& look, const QStyleOption& area, int indent) {
    int step = 0;
    for (int x = 0; x < area.rect.width(); ++x) {
        const int column = x - indent;
        if (column >= 0) step = std::min(step + (column > 0 && column < look.Properties.IconWidth + 5 ? 3 : 1), 96);
        const QRect strip(area.rect.x() + x, area.rect.y(), 1, area.rect.height());
        painter.fillRect(QStyle::visualRect(area.direction, area.rect, strip),
                         LightenColor(look.Colors.IconColumn, step));
    }
}

void PaintBackground(QPainter& painter, const SkinLook& look, const QStyleOption& area, int indent) {
    if (look.Properties.Gradient && look.Colors.HighColor) return PaintIconColumnGradient(painter, look, area, indent);
    const QRect column(area.rect.topLeft(), QSize(indent + look.Properties.IconWidth, area.rect.height()));
    painter.fillRect(area.rect, look.Colors.MenuFace);
    painter.fillRect(QStyle::visualRect(area.direction, area.rect, column), look.Colors.IconColumn);
}

void PaintTick(QPainter& painter, const QRect& box, const QColor& color) {
    const auto at = [&box](int x, int y) { return box.topLeft() + QPoint(x, y); };
    StrokePolyline(painter, color, {at(1, 5), at(4, 8)});
    StrokePolyline(painter, color, {at(2, 5), at(4, 7)});
    StrokePolyline(painter, color, {at(2, 4), at(5, 7)});
    StrokePolyline(painter, color, {at(4, 7), at(12, -1)});
    StrokePolyline(painter, color, {at(4, 8), at(8, 3)});
}

void PaintCheckMark(QPainter& painter, const SkinColors& colors, const QStyleOptionMenuItem& item, const QRect& column,
                    const ItemState& state) {
    const QColor outline = state.Enabled ? colors.SelectionBorder : colors.DisabledText;
    QColor fill;
    if (state.Enabled) fill = state.Selected ? colors.CheckedAreaSelected : colors.CheckedArea;
    const bool radio = item.checkType == QStyleOptionMenuItem::Exclusive;
    if (!item.icon.isNull()) {
        const QRect box = column.adjusted(1, 2, -3, -2);
        return radio ? StrokeRoundBox(painter, box, 6, outline, fill) : StrokeBox(painter, box, outline, fill);
    }
    const QRect box = CenteredIn(column, {10, 10});
    if (radio) {
        StrokeEllipse(painter, box, outline, fill);
        StrokeEllipse(painter, Shrunk(box, 2), outline, outline);
    } else {
        StrokeBox(painter, box, state.Enabled ? colors.CheckMark : outline, fill);
        PaintTick(painter, box, state.Enabled ? QColor(Qt::black) : outline);
    }
}

void PaintFlatMenuBorder(QPainter& painter, const SkinColors& colors, const QRect& window) {
    const QRect body = window.adjusted(0, 0, -kFlatShadow, -kFlatShadow);
    StrokeBox(painter, body, colors.MenuBorder);
    for (const QRect& strip : FlatMenuRegion(window) - body) painter.fillRect(strip, colors.MenuShadow);
}

}  // namespace

int MenuMargin(const SkinLook& look) {
    return 2 + (look.Properties.FlatMenu ? kFlatShadow : 0);
}

QColor MenuBarColor(const SkinLook& look) {
    return look.Properties.DrawMenuBar ? ToQColor(look.Properties.MenuBarColor) : look.Colors.MenuBar;
}

// The menu itself adds the width of its widest shortcut.
QSize MeasureMenuItem(const SkinLook& look, const QStyleOptionMenuItem& item, QSize platformSize) {
    if (IsSeparator(item)) return {look.Properties.IconWidth, 4};
    const QFontMetrics metrics(look.Properties.Font);
    const QString text = CaptionOf(item) + (ShortcutOf(item).isEmpty() ? "" : "WWW");
    const int arrow = item.menuItemType == QStyleOptionMenuItem::SubMenu ? 6 : 0;
    const int image = std::max(look.Properties.IconWidth, kIconSize.width());
    const int width = metrics.size(Qt::TextShowMnemonic, text).width() + 5 + arrow + image;
    return platformSize.expandedTo({width + kIconSize.width(), ItemHeight(metrics, !item.icon.isNull())});
}

QSize MeasureBarItem(const SkinLook& look, const QStyleOptionMenuItem& item) {
    const QFontMetrics metrics(look.Properties.Font);
    const int icon = item.icon.isNull() ? 0 : kIconSize.width();
    return {metrics.size(Qt::TextShowMnemonic, ' ' + item.text + ' ').width() + 7 + icon + kBarShadow,
            ItemHeight(metrics, icon > 0)};
}

void PaintMenuItem(QPainter& painter, const SkinLook& look, const QStyleOptionMenuItem& item) {
    const QRect row = item.rect;
    const auto visual = [&](const QRect& rect) { return QStyle::visualRect(item.direction, row, rect); };
    const int iconWidth = look.Properties.IconWidth;
    const QRect textBox = row.adjusted(std::max(iconWidth, kIconSize.width() + 4), 0, 0, 0);
    PaintBackground(painter, look, item, 0);
    if (IsSeparator(item)) {
        const QRect line(textBox.left() + 7, row.top() + Round(row.height() / 2.0), textBox.width() - 7, 1);
        return painter.fillRect(visual(line), look.Colors.Separator);
    }

    const ItemState state = StateOf(look, item);
    if (state.Selected) {
        StrokeBox(painter, row.adjusted(0, 1, look.Properties.FlatMenu ? -1 : 0, 0), look.Colors.SelectionBorder,
                  look.Colors.Selection);
    }
    const QRect column = visual({row.topLeft(), QSize(std::max(iconWidth, kIconSize.width() + 4), row.height())});
    if (state.Checked) PaintCheckMark(painter, look.Colors, item, column, state);
    const QImage icon = IconOf(item);
    PaintItemIcon(painter, look, CenteredIn(column, GlyphSize(icon)).topLeft() - QPoint(1, 0), icon, state,
                  look.Colors.Selection);

    const ItemText text{' ' + CaptionOf(item), ShortcutOf(item), ToQColor(look.Properties.FontColor),
                        state.Selected ? look.Colors.Selection : look.Colors.MenuFace};
    painter.setFont(look.Properties.Font);
    PaintItemText(painter, look, visual(textBox.adjusted(3, 0, 0, 0)), text, state);
    PaintSubmenuArrow(painter, item, row, ItemTextColor(look, text, state));
}

void PaintBarItem(QPainter& painter, const SkinLook& look, const QStyleOptionMenuItem& item) {
    ItemState state = StateOf(look, item);
    state.OnMenuBar = true;
    const auto visual = [&item](const QRect& rect) { return QStyle::visualRect(item.direction, item.rect, rect); };
    const QRect body = item.rect.adjusted(0, 0, -kBarShadow, 0);
    painter.fillRect(item.rect, MenuBarColor(look));
    if (state.Selected && item.state.testFlag(QStyle::State_Sunken)) {
        const bool softShadow = look.Colors.HighColor && item.direction == Qt::LeftToRight;
        PaintSelectedBarItem(painter, look, item.rect, ToQColor(look.Properties.MenuBarColor), softShadow);
    } else if (state.Selected) {
        StrokeBox(painter, visual(body), look.Colors.SelectionBorder, look.Colors.Selection);
    }

    const QImage icon = IconOf(item);
    const QRect iconBox(body.left() + 3, body.top(), GlyphSize(icon).width(), body.height());
    PaintItemIcon(painter, look, CenteredIn(visual(iconBox), GlyphSize(icon)).topLeft(), icon, state,
                  look.Colors.Selection);
    painter.setFont(look.Properties.Font);
    PaintItemText(painter, look, visual(body.adjusted(3 + iconBox.width(), 0, 0, 0)),
                  {' ' + item.text,
                   {},
                   ToQColor(look.Properties.FontColor),
                   state.Selected ? look.Colors.Selection : MenuBarColor(look)},
                  state);
}

void PaintMenuPanel(QPainter& painter, const SkinLook& look, const QStyleOption& menu) {
    PaintBackground(painter, look, menu, MenuMargin(look));
    if (look.Properties.FlatMenu) {
        PaintFlatMenuBorder(painter, look.Colors, menu.rect);
    } else {
        StrokeBox(painter, menu.rect, ToQColor(clBtnShadow));
    }
}

QRegion FlatMenuRegion(const QRect& window) {
    const QRect body = window.adjusted(0, 0, -kFlatShadow, -kFlatShadow);
    return QRegion(body) + body.translated(kFlatShadow, kFlatShadow);
}

}  // namespace qm::skin
