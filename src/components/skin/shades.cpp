#include "components/skin/shades.h"

#include <algorithm>

#include "components/painting/glyph.h"
#include "platform/arithmetic.h"

namespace qm {

QColor LightenColor(const QColor& color, int percent) {
    const auto lighten = [share = std::min(percent, 100)](int level) {
        return ClampByte(Round(level + (255 - level) * share / 100.0));
    };
    return {lighten(color.red()), lighten(color.green()), lighten(color.blue())};
}

QColor DarkenColor(const QColor& color, int value) {
    return {ClampByte(color.red() - value), ClampByte(color.green() - value + 2), ClampByte(color.blue() - value)};
}

QColor GreyLevelColor(const QColor& color, int value) {
    const int grey = std::clamp(value + (color.red() + color.green() + color.blue()) / 3, 0, 240);
    return {grey, grey, grey};
}

QColor AverageColor(const QColor& first, const QColor& second) {
    return {first.red() / 2 + second.red() / 2, first.green() / 2 + second.green() / 2,
            first.blue() / 2 + second.blue() / 2};
}

QColor ContrastFontColor(const QColor& background, const QColor& fontColor) {
    const bool light = (background.red() + background.blue()) / 2 > 150 || background.green() > 200;
    return light ? fontColor : LightenColor(background, 90);
}

void LightenBitmap(QImage& bitmap, int percent) {
    MapGlyphColors(bitmap, [percent](const QColor& color) { return LightenColor(color, percent); });
}

void GreyOutBitmap(QImage& bitmap, int value) {
    MapGlyphColors(bitmap, [value](const QColor& color) { return GreyLevelColor(color, value); });
}

void PaintGlyphShadow(const QImage& bitmap, QPainter& canvas, QPoint position, const QColor& color) {
    QImage shadow = TransparentGlyph(bitmap);
    MapGlyphColors(shadow, [&color](const QColor&) { return color; });
    canvas.drawImage(position, shadow);
}

}  // namespace qm
