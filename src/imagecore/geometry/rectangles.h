// Tests on rectangles whose right and bottom edges belong to them, and fitting a size into a box.
#pragma once

#include <QPoint>
#include <QSize>

#include "platform/rect.h"

namespace qm {

bool IEPointInRect(QPoint point, const TRect& rect);
bool IEPointInRectAnyOrder(QPoint point, const TRect& corners);

// `corners` may come in any order. Touching edges count.
bool IERectsIntersect(const TRect& corners, const TRect& rect);

// How many corners of one rectangle lie in another. One that encloses the other has none inside.
enum class CornersInside { None, Some, All };
CornersInside IERectInsideState(const TRect& outer, const TRect& inner);

void IEExtendRect(TRect& rect, QPoint point);

// The largest size of the same proportions that fits the box, at least 1 x 1. Small sizes grow; a size
// without width or height comes back as it is.
QSize IEFitSize(QSize size, QSize box);

}  // namespace qm
