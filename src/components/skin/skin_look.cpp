#include "components/skin/skin_look.h"

#include "components/skin/shades.h"

namespace qm {
namespace {

SkinColors SystemColors(const SkinProperties& properties, bool highColor) {
    const QColor face = ToQColor(clBtnFace);
    const QColor highlight = ToQColor(clHighlight);
    const QColor shadow = ToQColor(clBtnShadow);
    const auto pale = [highColor](const QColor& color, int percent) {
        return LightenColor(color, highColor ? percent : 100);
    };
    const auto soft = [highColor](const QColor& color, int percent) {
        return LightenColor(color, highColor ? percent : 0);
    };
    return {.MenuFace = pale(face, 86),
            .IconColumn = soft(face, 16),
            .Selection = pale(highlight, 68),
            .SelectionBorder = highlight,
            .SelectionText = ToQColor(properties.FontColor),
            .CheckedArea = pale(highlight, 80),
            .CheckedAreaSelected = pale(highlight, 50),
            .CheckMark = highlight,
            .MenuBar = face,
            .DisabledText = soft(shadow, 10),
            .Separator = soft(shadow, 25)};
}

SkinColors OwnColors(const SkinProperties& properties, bool highColor) {
    const auto dimmed = [&](int percent) {
        return LightenColor(ToQColor(properties.SelectColor), highColor && properties.UseDimColor ? percent : 0);
    };
    return {.MenuFace = ToQColor(properties.Color),
            .IconColumn = ToQColor(properties.IconBackColor),
            .Selection = dimmed(68),
            .SelectionBorder = ToQColor(properties.SelectBorderColor),
            .SelectionText = ToQColor(properties.SelectFontColor),
            .CheckedArea = highColor ? dimmed(80) : ToQColor(clWhite),
            .CheckedAreaSelected = highColor ? dimmed(50) : ToQColor(clSilver),
            .CheckMark = ToQColor(properties.CheckedColor),
            .MenuBar = ToQColor(properties.MenuBarColor),
            .DisabledText = ToQColor(properties.DisabledColor),
            .Separator = ToQColor(properties.SeparatorColor)};
}

}  // namespace

SkinColors RefreshDerivedColors(const SkinProperties& properties, bool highColor) {
    SkinColors colors = (properties.UseSystemColors ? SystemColors : OwnColors)(properties, highColor);
    colors.HighColor = highColor;
    colors.MenuBorder = highColor ? DarkenColor(ToQColor(clBtnFace), 90) : ToQColor(clBtnShadow);
    colors.MenuShadow = highColor ? DarkenColor(ToQColor(clBtnFace), 76) : ToQColor(clBtnShadow);
    const bool ownHot = highColor && !properties.UseSystemColors;
    colors.ToolButtonHot = ownHot ? LightenColor(ToQColor(properties.SelectColor), 68) : colors.Selection;
    return colors;
}

}  // namespace qm
