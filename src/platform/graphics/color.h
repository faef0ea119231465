// Colour words, 24-bit pixels, and the named and system colours.
#pragma once

#include <QColor>
#include <cstdint>

class QPalette;

namespace qm {

// Red in the low byte, then green and blue. A negative word names a system colour by its low byte.
using TColor = std::int32_t;

// One 24-bit pixel or palette entry, in memory order.
struct TRGB {
    std::uint8_t B = 0;
    std::uint8_t G = 0;
    std::uint8_t R = 0;

    friend constexpr bool operator==(TRGB, TRGB) = default;
};
static_assert(sizeof(TRGB) == 3);

constexpr TColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return red | green << 8 | blue << 16;
}
constexpr TColor ToColor(TRGB pixel) {
    return MakeColor(pixel.R, pixel.G, pixel.B);
}

inline constexpr TColor clBlack = MakeColor(0, 0, 0);
inline constexpr TColor clMaroon = MakeColor(128, 0, 0);
inline constexpr TColor clGreen = MakeColor(0, 128, 0);
inline constexpr TColor clOlive = MakeColor(128, 128, 0);
inline constexpr TColor clNavy = MakeColor(0, 0, 128);
inline constexpr TColor clPurple = MakeColor(128, 0, 128);
inline constexpr TColor clTeal = MakeColor(0, 128, 128);
inline constexpr TColor clGray = MakeColor(128, 128, 128);
inline constexpr TColor clSilver = MakeColor(192, 192, 192);
inline constexpr TColor clRed = MakeColor(255, 0, 0);
inline constexpr TColor clLime = MakeColor(0, 255, 0);
inline constexpr TColor clYellow = MakeColor(255, 255, 0);
inline constexpr TColor clBlue = MakeColor(0, 0, 255);
inline constexpr TColor clFuchsia = MakeColor(255, 0, 255);
inline constexpr TColor clAqua = MakeColor(0, 255, 255);
inline constexpr TColor clWhite = MakeColor(255, 255, 255);
inline constexpr TColor clSkyBlue = MakeColor(166, 202, 240);
inline constexpr TColor clCream = MakeColor(255, 251, 240);
inline constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor SystemColor(std::uint8_t index) {
    return static_cast<TColor>(0x80000000U | index);
}

inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
inline constexpr TColor clHotLight = SystemColor(26);
inline constexpr TColor clGradientActiveCaption = SystemColor(27);
inline constexpr TColor clGradientInactiveCaption = SystemColor(28);

// The plain 24-bit word. System colours come from the application's palette, or a neutral one where there is none.
TColor ColorToRGB(TColor color);
TColor ColorToRGB(TColor color, const QPalette& palette);

// These resolve system colours too.
TRGB ToRGB(TColor color);
QColor ToQColor(TColor color, int alpha = 255);

TColor ToColor(const QColor& color);

}  // namespace qm
