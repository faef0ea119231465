#include "components/painting/glyph.h"

#include <QGuiApplication>
#include <QPixmap>
#include <algorithm>
#include <optional>
#include <span>

namespace qm {
namespace {

std::span<QRgb> PixelsOf(QImage& image) {
    return {reinterpret_cast<QRgb*>(image.bits()), static_cast<std::size_t>(image.sizeInBytes()) / sizeof(QRgb)};
}

}  // namespace

QImage GlyphFromIcon(const QIcon& icon, QSize size, QIcon::State state) {
    return icon.pixmap(size, qGuiApp->devicePixelRatio(), QIcon::Normal, state)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

QSize GlyphSize(const QImage& glyph) {
    return glyph.deviceIndependentSize().toSize();
}

QImage TransparentGlyph(const QImage& glyph) {
    QImage result = glyph.convertToFormat(QImage::Format_ARGB32);
    if (glyph.isNull() || glyph.hasAlphaChannel()) return result;
    const QRgb key = result.pixel(0, result.height() - 1);
    std::ranges::replace(PixelsOf(result), key, QRgb{0});
    return result;
}

void MapGlyphColors(QImage& glyph, const std::function<QColor(const QColor&)>& map) {
    glyph.convertTo(glyph.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    std::optional<QRgb> previous;
    QRgb mapped = 0;
    for (QRgb& pixel : PixelsOf(glyph)) {
        const QRgb color = pixel & RGB_MASK;
        if (color != previous) mapped = map(QColor(color)).rgb() & RGB_MASK;
        previous = color;
        pixel = (pixel & ~RGB_MASK) | mapped;
    }
}

}  // namespace qm
