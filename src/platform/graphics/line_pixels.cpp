#include "platform/graphics/line_pixels.h"

#include <cmath>
#include <cstdlib>

namespace qm {

std::int64_t ForEachLinePixel(QPoint from, QPoint to, const TRect& clip,
                              const std::function<void(QPoint, std::int64_t)>& visit) {
    const std::int64_t dx = std::int64_t{to.x()} - from.x();
    const std::int64_t dy = std::int64_t{to.y()} - from.y();
    const bool steep = std::abs(dy) > std::abs(dx);
    const std::int64_t length = std::abs(steep ? dy : dx);

    // Each step moves one pixel along the longer axis, so the clip's edges on that axis bound the steps.
    const std::int64_t start = steep ? from.y() : from.x();
    const std::int64_t low = steep ? clip.Top : clip.Left;
    const std::int64_t high = steep ? clip.Bottom : clip.Right;
    const bool forward = (steep ? dy : dx) > 0;
    const std::int64_t first = std::max<std::int64_t>(forward ? low - start : start - high + 1, 0);
    const std::int64_t last = std::min(forward ? high - start : start - low + 1, length);

    for (std::int64_t step = first; step < last; ++step) {
        // A tie goes up or to the left, whichever way the line runs.
        const auto along = [&](int origin, double distance) {
            return static_cast<int>(origin + std::ceil(distance * step / length - 0.5));
        };
        const QPoint pixel(along(from.x(), dx), along(from.y(), dy));
        if (clip.Contains(pixel)) visit(pixel, step);
    }
    return length;
}

}  // namespace qm
