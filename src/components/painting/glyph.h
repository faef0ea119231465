// The small pictures on buttons and menu items. A glyph is a QImage whose device pixel ratio gives its logical size.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <functional>

namespace qm {

// The icon at `size` logical pixels, as sharp as the screens can show it.
QImage GlyphFromIcon(const QIcon& icon, QSize size, QIcon::State state = QIcon::Off);

QSize GlyphSize(const QImage& glyph);

// The glyph with straight alpha. In one that has no alpha channel, the colour of the lower left pixel is transparent.
QImage TransparentGlyph(const QImage& glyph);

// Replaces the colour of every pixel and keeps its alpha.
void MapGlyphColors(QImage& glyph, const std::function<QColor(const QColor&)>& map);

}  // namespace qm
