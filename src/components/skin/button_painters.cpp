#include "components/skin/button_painters.h"

#include "components/painting/glyph.h"
#include "components/painting/pixel_shapes.h"
#include "components/skin/item_painters.h"

namespace qm::skin {
namespace {

constexpr int kButtonLightening = 16;
constexpr int kHotButtonLightening = 40;
constexpr int kGlyphSpacing = 4;

struct ButtonContent {
    QImage Icon;
    QString Caption;
    bool Stacked = false;  // the caption is below the icon, not beside it
    Qt::Alignment Alignment = Qt::AlignHCenter;
};

bool HasTagBits(const ControlPaint& paint, int bits) {
    return (GetTag(&paint.Control) & bits) == bits;
}

QColor RaisedFace(const ControlPaint& paint, bool hot, bool parentFace) {
    if (hot) return LightenColor(parentFace ? paint.ParentColor() : ToQColor(clBtnFace), kHotButtonLightening);
    return parentFace ? LightenColor(paint.ParentColor(), kButtonLightening) : paint.Colors().IconColumn;
}

// A dark line along two sides: left and top when pressed, else right and bottom.
void PaintInnerEdge(QPainter& painter, const QRect& rect, const QColor& border, bool pressed) {
    const QColor color = DarkenColor(border, 50);
    const QRect inside = Shrunk(rect, 1);
    painter.fillRect(inside.left(), pressed ? rect.top() : rect.bottom(), inside.width(), 1, color);
    painter.fillRect(pressed ? rect.left() : rect.right(), inside.top(), 1, inside.height(), color);
}

void PaintContent(const ControlPaint& paint, const QRect& area, const ButtonContent& content, ItemState state,
                  const QColor& face) {
    const QSize icon = GlyphSize(content.Icon);
    const QSize text = content.Caption.isEmpty()
                           ? QSize(0, 0)
                           : paint.Painter.fontMetrics().size(Qt::TextShowMnemonic, content.Caption);
    const int spacing = icon.isEmpty() || content.Caption.trimmed().isEmpty() ? 0 : kGlyphSpacing;
    QRect iconBox = area;
    QRect textBox = area;
    if (content.Stacked) {
        iconBox = CenteredIn(area, {area.width(), icon.height() + spacing + text.height()});
        textBox = iconBox.adjusted(0, icon.height() + spacing, 0, 0);
        iconBox.setHeight(icon.height());
    } else {
        const int spare = area.width() - icon.width() - spacing - text.width();
        const int left = area.left() + (content.Alignment == Qt::AlignLeft ? 0 : spare / 2);
        iconBox = {left, area.top(), icon.width(), area.height()};
        textBox = {left + icon.width() + spacing, area.top(), text.width() + 1, area.height()};
    }
    state.Enabled = paint.Enabled();
    state.Direction = paint.Option.direction;
    PaintItemIcon(paint.Painter, paint.Look, CenteredIn(paint.Visual(iconBox), icon).topLeft(), content.Icon, state,
                  face);
    const QColor color = paint.Option.palette.color(QPalette::ButtonText);
    PaintItemText(paint.Painter, paint.Look, paint.Visual(textBox),
                  {content.Caption, {}, color, face, Qt::AlignHCenter}, state);
}

bool HasDropDown(const QStyleOptionToolButton& button) {
    return button.features.testFlag(QStyleOptionToolButton::MenuButtonPopup);
}

void PaintToolContent(const ControlPaint& paint, const QColor& face) {
    const auto& button = static_cast<const QStyleOptionToolButton&>(paint.Option);
    const bool checked = paint.Has(QStyle::State_On);
    const QColor arrowColor = paint.Enabled() ? ContrastFontColor(face, Qt::black) : paint.Colors().DisabledText;
    QRect area = button.rect;
    if (HasDropDown(button)) {
        area.adjust(0, 0, 1 - kDropDownWidth, 0);
        const QRect arrow(RightEdge(button.rect) - 9, button.rect.top() + (button.rect.height() - 3) / 2 + 1, 5, 3);
        FillArrow(paint.Painter, paint.Visual(arrow), Qt::DownArrow, arrowColor);
    } else if (button.features.testFlag(QStyleOptionToolButton::HasMenu)) {
        FillArrow(paint.Painter, paint.Visual({RightEdge(area) - 7, BottomEdge(area) - 5, 5, 3}), Qt::DownArrow,
                  arrowColor);
    }
    if (button.arrowType != Qt::NoArrow) {
        const bool sideways = button.arrowType == Qt::LeftArrow || button.arrowType == Qt::RightArrow;
        return FillArrow(paint.Painter, CenteredIn(area, sideways ? QSize(4, 7) : QSize(7, 4)), button.arrowType,
                         arrowColor);
    }

    ButtonContent content{.Stacked = button.toolButtonStyle == Qt::ToolButtonTextUnderIcon};
    if (button.toolButtonStyle != Qt::ToolButtonTextOnly) {
        content.Icon = GlyphFromIcon(button.icon, button.iconSize, checked ? QIcon::On : QIcon::Off);
    }
    if (button.toolButtonStyle != Qt::ToolButtonIconOnly || content.Icon.isNull()) content.Caption = button.text;
    paint.Painter.setFont(button.font);
    PaintContent(paint, area, content, {.Selected = paint.Hot(), .Checked = checked, .Pressed = paint.Pressed()}, face);
}

}  // namespace

void PaintCheckBox(const ControlPaint& paint) {
    const SkinColors& colors = paint.Colors();
    const bool grayed = paint.Has(QStyle::State_NoChange);
    const QRect box = CenteredIn(paint.Option.rect, {13, 13});
    QColor fill = paint.HotOrFocused() ? colors.Selection : ToQColor(clWindow);
    QColor tick = paint.Enabled() ? ToQColor(clHighlight) : colors.DisabledText;
    if (paint.Pressed()) {
        fill = colors.CheckedAreaSelected;
        tick = ToQColor(clWindow);
    }
    if (grayed) {
        fill = ToQColor(clSilver);
        tick = ToQColor(clGray);
    }
    StrokeBox(paint.Painter, box, paint.HotOrFocused() ? colors.SelectionBorder : ToQColor(clBtnShadow), fill);
    if (!grayed && !paint.Has(QStyle::State_On)) return;
    for (int stroke = 0; stroke < 3; ++stroke) {
        const QPoint origin(box.left() + 1, BottomEdge(box) - 1 - stroke);
        StrokePolyline(paint.Painter, tick, {origin + QPoint(2, -5), origin + QPoint(4, -3), origin + QPoint(9, -8)});
    }
}

void PaintRadioButton(const ControlPaint& paint) {
    const SkinColors& colors = paint.Colors();
    const QRect circle = CenteredIn(paint.Option.rect, {12, 12});
    StrokeEllipse(paint.Painter, circle, paint.Hot() ? colors.SelectionBorder : ToQColor(clBtnShadow),
                  paint.HotOrFocused() ? colors.Selection : ToQColor(clWindow));
    const QColor dot = paint.Enabled() ? ToQColor(clHighlight) : colors.DisabledText;
    if (paint.Has(QStyle::State_On)) StrokeEllipse(paint.Painter, Shrunk(circle, 2), dot, dot);
}

void PaintPushButton(const ControlPaint& paint) {
    const auto& button = static_cast<const QStyleOptionButton&>(paint.Option);
    const bool hasIcon = !button.icon.isNull();
    const bool pressed = paint.Pressed() || paint.Has(QStyle::State_On);
    const bool parentFace = hasIcon ? HasTagBits(paint, kTagParentFace) : GetTag(&paint.Control) == kTagParentFace;
    const QColor face = RaisedFace(paint, paint.Hot() || (hasIcon && pressed), parentFace);
    if (hasIcon && HasTagBits(paint, kTagBorderless)) {
        StrokeRoundBox(paint.Painter, button.rect, 4, face, face);
    } else {
        const QColor border = paint.HotOrFocused() ? paint.ActiveFrameColor() : ToQColor(clBtnShadow);
        StrokeRoundBox(paint.Painter, button.rect, 4, LightenColor(border, 30), face);
        if (paint.Enabled()) PaintInnerEdge(paint.Painter, button.rect, border, pressed);
    }

    QRect area = button.rect.adjusted(4, 2, -4, -2);
    if (button.features.testFlag(QStyleOptionButton::HasMenu)) {
        area.adjust(0, 0, -8, 0);
        FillArrow(paint.Painter, paint.Visual({RightEdge(area), area.center().y(), 5, 3}), Qt::DownArrow,
                  button.palette.color(QPalette::ButtonText));
    }
    const bool leftCaption = hasIcon && HasTagBits(paint, kTagLeftCaption);
    PaintContent(paint, area,
                 {GlyphFromIcon(button.icon, button.iconSize), button.text, false,
                  leftCaption ? Qt::AlignLeft : Qt::AlignHCenter},
                 {.Selected = hasIcon && paint.Hot(),
                  .Pressed = pressed,
                  .Default = button.features.testFlag(QStyleOptionButton::DefaultButton)},
                 face);
}

void PaintToolButton(const ControlPaint& paint) {
    const auto& button = static_cast<const QStyleOptionToolButton&>(paint.Option);
    const SkinColors& colors = paint.Colors();
    const QRect box = button.rect.adjusted(0, 1, 0, 0);
    const bool checked = paint.Has(QStyle::State_On);
    const bool menuOpen =
        paint.Pressed() && (HasDropDown(button) ? button.activeSubControls.testFlag(QStyle::SC_ToolButtonMenu)
                                                : button.features.testFlag(QStyleOptionToolButton::HasMenu));
    QColor face = paint.ParentColor();
    if (menuOpen) {
        PaintSelectedBarItem(paint.Painter, paint.Look, box, face, false);
        face = colors.Selection;
    } else if (paint.Hot() || checked) {
        face = colors.CheckedArea;
        if (paint.Hot()) face = checked || paint.Pressed() ? colors.CheckedAreaSelected : colors.ToolButtonHot;
        const QColor border = paint.Enabled() ? colors.SelectionBorder : colors.DisabledText;
        if (!paint.Enabled()) face = colors.IconColumn;
        StrokeBox(paint.Painter, box, border, face);
        if (HasDropDown(button))
            StrokeBox(paint.Painter, paint.Visual(box.adjusted(box.width() - kDropDownWidth, 0, 0, 0)), border);
    }
    PaintToolContent(paint, face);
}

void PaintSpeedButton(const ControlPaint& paint) {
    const SkinColors& colors = paint.Colors();
    const QRect box = paint.Option.rect;
    const bool flat = paint.Has(QStyle::State_AutoRaise);
    const bool down = paint.Has(QStyle::State_On);
    const bool sunken = down || paint.Pressed();

    QColor face = RaisedFace(paint, paint.Hot(), GetTag(&paint.Control) == kTagParentFace);
    if (flat) face = paint.Hot() ? colors.Selection : paint.ParentColor();
    if (down) face = paint.Hot() ? colors.CheckedAreaSelected : colors.CheckedArea;
    QColor border = paint.Hot() ? paint.ActiveFrameColor() : ToQColor(clBtnShadow);
    if (down && paint.Enabled()) border = colors.SelectionBorder;

    if (!flat || sunken || paint.Hot()) StrokeBox(paint.Painter, box, LightenColor(border, 30), face);
    if (paint.Enabled()) {
        if (flat && (sunken || paint.Hot())) StrokeBox(paint.Painter, box, sunken ? border : colors.SelectionBorder);
        if (!flat || sunken) PaintInnerEdge(paint.Painter, box, border, sunken);
    }
    PaintToolContent(paint, face);
}

}  // namespace qm::skin
