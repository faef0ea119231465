// A two-colour gradient in four directions, written straight into an image.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>

#include "platform/graphics/color.h"

namespace qm {

enum TGradientStyle : std::uint8_t { gsHorizontal, gsVertical, gsDiagonalLeftRight, gsDiagonalRightLeft };

// The far end stops one step short of `endColor`. The image is switched to 32 bits per pixel.
void PaintGradientRect(QImage& bitmap, const QRect& rect, TGradientStyle style, TColor startColor, TColor endColor);
void PaintGradientRect(QPainter& canvas, const QRect& rect, TGradientStyle style, TColor startColor, TColor endColor);

}  // namespace qm
