// The colour arithmetic of the flat skin.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

namespace qm {

// Moves each channel that many percent of the way to white.
QColor LightenColor(const QColor& color, int percent);
// Takes `value` off red and blue, and 2 less off green.
QColor DarkenColor(const QColor& color, int value);
QColor GreyLevelColor(const QColor& color, int value);
QColor AverageColor(const QColor& first, const QColor& second);
// `fontColor` on a light background, a very light shade of the background on a dark one.
QColor ContrastFontColor(const QColor& background, const QColor& fontColor);

void LightenBitmap(QImage& bitmap, int percent);
void GreyOutBitmap(QImage& bitmap, int value);
// The shape of the glyph in one colour.
void PaintGlyphShadow(const QImage& bitmap, QPainter& canvas, QPoint position, const QColor& color);

}  // namespace qm
