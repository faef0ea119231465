#include "components/skin/item_painters.h"

#include <QStyle>

#include "components/painting/pixel_shapes.h"
#include "components/skin/shades.h"

namespace qm::skin {
namespace {

constexpr int kLineFlags = Qt::TextSingleLine | Qt::TextExpandTabs | int{Qt::AlignVCenter};

void PaintHalo(QPainter& painter, const QRect& box, int flags, const ItemText& text) {
    static constexpr struct {
        QPoint Offset;
        int Darkness;
    } kCopies[] = {{{1, 0}, 30}, {{1, 2}, 30}, {{0, 1}, 40}, {{1, 1}, 60}};
    for (const auto& copy : kCopies) {
        painter.setPen(DarkenColor(text.Background, copy.Darkness));
        painter.drawText(box.translated(copy.Offset), flags, text.Caption);
    }
}

void PaintSoftShadow(QPainter& painter, const QRect& box, const QColor& bar) {
    static constexpr struct {
        int Top;
        int Inset;
        int Darkness;
    } kStrips[] = {{0, 0, 10}, {3, 2, 30}, {5, 3, 60}, {6, 5, 100}};
    const int right = RightEdge(box);
    for (const auto& strip : kStrips) {
        painter.fillRect(Between(right - 7, box.top() + strip.Top, right - strip.Inset, BottomEdge(box)),
                         DarkenColor(bar, strip.Darkness));
    }
    // Rounds off the top of the shadow.
    const auto at = [&](int inset, int down) { return QPoint(right - inset, box.top() + down); };
    StrokePolyline(painter, bar, {at(5, 1), at(1, 1), at(1, 6)});
    painter.fillRect(QRect(at(3, 2), QSize(2, 2)), bar);
    StrokePolyline(painter, DarkenColor(bar, 10), {at(6, 3), at(3, 3), at(3, 6), at(4, 6), at(4, 3)});
    StrokePolyline(painter, DarkenColor(bar, 30), {at(5, 5), at(4, 5), at(4, 9)});
    StrokePolyline(painter, DarkenColor(bar, 40), {at(6, 5), at(6, 7)});
}

}  // namespace

QColor ItemTextColor(const SkinLook& look, const ItemText& text, const ItemState& state) {
    if (!state.Enabled) return look.Colors.DisabledText;
    QColor color = state.Selected ? look.Colors.SelectionText : text.Color;
    if (state.Selected && state.OnMenuBar && look.Properties.UseSystemColors) {
        color = ContrastFontColor(look.Colors.IconColumn, text.Color);
    }
    // The skin's surfaces are pale even on a dark desktop, whose text is pale too.
    const auto isPale = [](const QColor& shade) { return qGray(shade.rgb()) > 160; };
    return look.Properties.UseSystemColors && isPale(color) && isPale(text.Background) ? QColor(Qt::black) : color;
}

void PaintItemText(QPainter& painter, const SkinLook& look, const QRect& box, const ItemText& text,
                   const ItemState& state) {
    const int flags = kLineFlags | Qt::TextShowMnemonic | QStyle::visualAlignment(state.Direction, text.Alignment);
    if (state.Default && state.Enabled) PaintHalo(painter, box, flags, text);
    painter.setPen(ItemTextColor(look, text, state));
    painter.drawText(box, flags, text.Caption);
    if (text.Shortcut.isEmpty()) return;
    painter.drawText(box.adjusted(10, 0, -10, 0), kLineFlags | QStyle::visualAlignment(state.Direction, Qt::AlignRight),
                     text.Shortcut + ' ');
}

void PaintItemIcon(QPainter& painter, const SkinLook& look, QPoint position, QImage icon, const ItemState& state,
                   const QColor& highlight) {
    if (icon.isNull()) return;
    if (!state.Enabled) {
        GreyOutBitmap(icon, look.Properties.GrayLevel);
        LightenBitmap(icon, 40);
    } else if (state.Selected) {
        if (!state.Pressed && state.OnMenuBar) position -= QPoint(1, 2);
        if (!state.Pressed && !state.OnMenuBar && !state.Checked) position -= QPoint(1, 1);
        if (!state.Checked) PaintGlyphShadow(icon, painter, position + QPoint(2, 2), DarkenColor(highlight, 50));
    } else if (!state.Checked && look.Colors.HighColor) {
        LightenBitmap(icon, look.Properties.DimLevel);
    }
    painter.drawImage(position, icon);
}

void PaintSelectedBarItem(QPainter& painter, const SkinLook& look, const QRect& box, const QColor& barColor,
                          bool softShadow) {
    const int right = RightEdge(box);
    const int side = right - (softShadow ? 8 : 3);
    painter.fillRect(box, look.Colors.Selection);
    StrokePolyline(painter, look.Colors.SelectionBorder,
                   {box.bottomLeft(), box.topLeft(), {side, box.top()}, {side, BottomEdge(box)}});
    if (softShadow) return PaintSoftShadow(painter, box, look.Colors.MenuBar);
    painter.fillRect(Between(right - 2, box.top() + 2, right, BottomEdge(box)), DarkenColor(barColor, 70));
    painter.fillRect(right - 2, box.top(), 2, 2, barColor);
}

}  // namespace qm::skin
