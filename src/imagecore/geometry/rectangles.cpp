#include "imagecore/geometry/rectangles.h"

#include <algorithm>
#include <cstdint>

namespace qm {
namespace {

bool Within(int value, int low, int high) {
    return low <= value && value <= high;
}

}  // namespace

bool IEPointInRect(QPoint point, const TRect& rect) {
    return Within(point.x(), rect.Left, rect.Right) && Within(point.y(), rect.Top, rect.Bottom);
}

bool IEPointInRectAnyOrder(QPoint point, const TRect& corners) {
    return IEPointInRect(point, corners.Ordered());
}

bool IERectsIntersect(const TRect& corners, const TRect& rect) {
    const TRect first = corners.Ordered();
    return first.Right >= rect.Left && rect.Right >= first.Left && first.Bottom >= rect.Top && rect.Bottom >= first.Top;
}

CornersInside IERectInsideState(const TRect& outer, const TRect& inner) {
    const int columns = Within(inner.Left, outer.Left, outer.Right) + Within(inner.Right, outer.Left, outer.Right);
    const int rows = Within(inner.Top, outer.Top, outer.Bottom) + Within(inner.Bottom, outer.Top, outer.Bottom);
    const int corners = columns * rows;
    if (corners == 0) {
        return CornersInside::None;
    }
    return corners == 4 ? CornersInside::All : CornersInside::Some;
}

void IEExtendRect(TRect& rect, QPoint point) {
    rect.Left = std::min(rect.Left, point.x());
    rect.Top = std::min(rect.Top, point.y());
    rect.Right = std::max(rect.Right, point.x());
    rect.Bottom = std::max(rect.Bottom, point.y());
}

QSize IEFitSize(QSize size, QSize box) {
    if (size.width() == 0 || size.height() == 0) {
        return size;
    }
    // In whole numbers, so that the side which sets the scale meets the box exactly.
    const std::int64_t widthAtBoxHeight = std::int64_t{size.width()} * box.height() / size.height();
    const std::int64_t heightAtBoxWidth = std::int64_t{size.height()} * box.width() / size.width();
    const auto side = [](std::int64_t scaled, int limit) {
        return static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(scaled, limit), 1));
    };
    return {side(widthAtBoxHeight, box.width()), side(heightAtBoxWidth, box.height())};
}

}  // namespace qm
