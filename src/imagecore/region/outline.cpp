#include "imagecore/region/outline.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "imagecore/mask/mask.h"
#include "platform/rect.h"

namespace qm {
namespace {

// The straight directions come first, and are preferred.
constexpr std::array<QPoint, 8> kDirections{{{1, 0}, {0, -1}, {-1, 0}, {0, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}}};

// The region's box, magnified so that even a gap of one pixel has room for the outline to go in and come back.
// The outline runs through the cells that touch the region from outside.
class MagnifiedGrid {
public:
    explicit MagnifiedGrid(const TIEMask& region)
        : region_(region),
          origin_(region.BoxX1, region.BoxY1),
          cells_{0, 0, kScale * (region.BoxX2 - region.BoxX1 + 1) + 2 * kMargin,
                 kScale * (region.BoxY2 - region.BoxY1 + 1) + 2 * kMargin},
          visited_(std::size_t{1} * cells_.Right * cells_.Bottom) {}

    // The first of the outline's cells that lie nearest to the top-left corner of its box.
    QPoint FindStart() const {
        constexpr int kEdge = kMargin - 1;
        const auto distanceTo = [](std::int64_t x, std::int64_t y) {
            return (x - kEdge) * (x - kEdge) + (y - kEdge) * (y - kEdge);
        };
        QPoint start;
        auto nearest = std::numeric_limits<std::int64_t>::max();
        for (int y = kEdge; y < cells_.Bottom; ++y) {
            for (int x = kEdge; x < cells_.Right && distanceTo(x, y) < nearest; ++x) {
                if (!IsOnOutline({x, y})) continue;
                start = {x, y};
                nearest = distanceTo(x, y);
            }
        }
        return start;
    }

    // Claims a cell of the outline that was not claimed before.
    bool Visit(QPoint cell) {
        if (!cells_.Contains(cell) || !IsOnOutline(cell)) return false;
        auto visited = visited_[std::size_t{1} * cell.y() * cells_.Right + cell.x()];
        if (visited) return false;
        visited = true;
        return true;
    }

    QPoint ToPixelCorner(QPoint cell) const {
        return origin_ + QPoint((cell.x() - kMargin + 1) / kScale, (cell.y() - kMargin + 1) / kScale);
    }

private:
    static constexpr int kScale = 4;
    static constexpr int kMargin = 2;

    bool IsInRegion(QPoint cell) const {
        return cells_.Inflated(-kMargin, -kMargin).Contains(cell) &&
               region_.IsPointInside(origin_.x() + (cell.x() - kMargin) / kScale,
                                     origin_.y() + (cell.y() - kMargin) / kScale);
    }

    bool IsOnOutline(QPoint cell) const {
        return !IsInRegion(cell) && std::ranges::any_of(std::span(kDirections).first(4),
                                                        [&](QPoint step) { return IsInRegion(cell + step); });
    }

    const TIEMask& region_;
    QPoint origin_;
    TRect cells_;
    std::vector<bool> visited_;
};

}  // namespace

std::vector<QPoint> TraceOutline(const TIEMask& region) {
    if (region.IsEmpty()) return {};
    MagnifiedGrid grid(region);
    const QPoint start = grid.FindStart();
    grid.Visit(start);

    std::vector<QPoint> corners;
    QPoint position = start;
    std::optional<QPoint> lastStep;
    const auto move = [&](QPoint step) {
        if (step != lastStep) corners.push_back(grid.ToPixelCorner(position));
        position += step;
        lastStep = step;
    };

    for (QPoint heading(1, -1);;) {
        if (grid.Visit(position + heading)) move(heading);
        const auto next = std::ranges::find_if(kDirections, [&](QPoint step) { return grid.Visit(position + step); });
        if (next == kDirections.end()) break;
        heading = *next;
        move(heading);
    }
    if (std::ranges::count(kDirections, start - position) > 0) move(start - position);
    return corners;
}

}  // namespace qm
