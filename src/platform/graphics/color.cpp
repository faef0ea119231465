#include "platform/graphics/color.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace qm {
namespace {

struct SystemColorRole {
    TColor Color;
    QPalette::ColorRole Role;
    int PercentToWhite = 0;
    QPalette::ColorGroup Group = QPalette::Active;
};

constexpr SystemColorRole kSystemColors[] = {
    {clScrollBar, QPalette::Midlight},
    {clBackground, QPalette::Highlight},
    {clActiveCaption, QPalette::Highlight},
    {clInactiveCaption, QPalette::Mid},
    {clMenu, QPalette::Window},
    {clWindow, QPalette::Base},
    {clWindowFrame, QPalette::Shadow},
    {clMenuText, QPalette::WindowText},
    {clWindowText, QPalette::Text},
    {clCaptionText, QPalette::HighlightedText},
    {clActiveBorder, QPalette::Mid},
    {clInactiveBorder, QPalette::Window},
    {clAppWorkSpace, QPalette::Dark},
    {clHighlight, QPalette::Highlight},
    {clHighlightText, QPalette::HighlightedText},
    {clBtnFace, QPalette::Button},
    {clBtnShadow, QPalette::Dark},
    {clGrayText, QPalette::Text, 0, QPalette::Disabled},
    {clBtnText, QPalette::ButtonText},
    {clInactiveCaptionText, QPalette::WindowText},
    {clBtnHighlight, QPalette::Light},
    {cl3DDkShadow, QPalette::Shadow},
    {cl3DLight, QPalette::Midlight},
    {clInfoText, QPalette::ToolTipText},
    {clInfoBk, QPalette::ToolTipBase},
    {clHotLight, QPalette::Link},
    {clGradientActiveCaption, QPalette::Highlight, 55},
    {clGradientInactiveCaption, QPalette::Highlight, 75},
};

QPalette CurrentPalette() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QGuiApplication::palette();
    return QPalette(QColor(239, 239, 239));
}

}  // namespace

TColor ColorToRGB(TColor color) {
    return color < 0 ? ColorToRGB(color, CurrentPalette()) : color & 0xFFFFFF;
}

TColor ColorToRGB(TColor color, const QPalette& palette) {
    if (color >= 0) return color & 0xFFFFFF;
    const auto* entry = std::ranges::find(kSystemColors, SystemColor(color & 0xFF), &SystemColorRole::Color);
    if (entry == std::end(kSystemColors)) return clBlack;

    const QColor base = palette.color(entry->Group, entry->Role);
    const auto lighten = [entry](int level) { return level + (255 - level) * entry->PercentToWhite / 100; };
    return MakeColor(lighten(base.red()), lighten(base.green()), lighten(base.blue()));
}

TRGB ToRGB(TColor color) {
    const TColor plain = ColorToRGB(color);
    return {.B = static_cast<std::uint8_t>(plain >> 16),
            .G = static_cast<std::uint8_t>(plain >> 8),
            .R = static_cast<std::uint8_t>(plain)};
}

QColor ToQColor(TColor color, int alpha) {
    const TRGB pixel = ToRGB(color);
    return {pixel.R, pixel.G, pixel.B, std::clamp(alpha, 0, 255)};
}

TColor ToColor(const QColor& color) {
    return MakeColor(color.red(), color.green(), color.blue());
}

}  // namespace qm
