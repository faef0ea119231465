// Draws a complete tool button from plain values, and holds the colour schemes that a button can take over.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <optional>

#include "components/painting/alignment.h"
#include "platform/graphics/color.h"

namespace qm {

enum TToolColorStyle : std::uint8_t {
    lcsCustom,
    lcsGold,
    lcsChrome,
    lcsBlue,
    lcsRed,
    lcsUltraFlat1,
    lcsUltraFlat2,
    lcsAqua
};
enum TToolDropIconStyle : std::uint8_t { disNone, disStandard, disCorner };
enum TToolSpeedButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TToolSpeedButtonStyle : std::uint8_t { bsNormal, bsEncarta, bsModern };

struct ToolColorScheme {
    TColor Color = clBtnFace;
    TColor LightColor = clWhite;
    TColor ShadowColor = clBlack;
    TColor ColorWhenDown = clNone;
    TColor HotTrackColor = clNone;
    bool Flat = false;
    bool Modern = false;
};

// Nothing for lcsCustom.
std::optional<ToolColorScheme> GetToolColorScheme(TToolColorStyle style);

struct ToolButtonLook {
    QImage Glyph;  // a strip of NumGlyphs cells: normal, disabled, pressed, hot
    int NumGlyphs = 0;
    bool Down = false;
    bool Hot = false;
    bool Transparent = false;
    bool Enabled = true;
    bool Flat = false;
    bool WordWrap = false;
    TToolDropIconStyle DropIconStyle = disNone;
    TToolSpeedButtonStyle Style = bsNormal;
    TColor Color = clBtnFace;
    TColor ColorWhenDown = clNone;
    TColor HotTrackColor = clNone;
    TColor LightColor = clWhite;
    TColor ShadowColor = clBlack;
    QFont Font;
    QColor FontColor = Qt::black;
    TToolSpeedButtonLayout Layout = blGlyphLeft;
    QString Caption;
    TAlignment Alignment = taLeftJustify;
};

void DrawToolButton(QPainter& canvas, QSize size, const ToolButtonLook& look);

// A vertical gradient in 31 bands; the last stops one step short of `toColor`.
void FillToolGradient(QPainter& canvas, const QColor& fromColor, const QColor& toColor, const QRect& rect);

QColor ToolGrayColor(const QColor& color);
void ToolGrayBitmap(QImage& bitmap);

// Draws the cell of the strip that starts at `cellX`, or the first cell when the strip ends before it.
void DrawToolGlyph(QPainter& canvas, QPoint position, const QImage& glyph, int cellX, QSize cellSize, bool enabled);

}  // namespace qm
