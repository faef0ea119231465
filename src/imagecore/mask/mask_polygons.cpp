// Scan conversion of polygons into a mask.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "imagecore/mask/mask.h"

namespace qm {
namespace {

// An edge that is not horizontal, from its top vertex down. It crosses the rows top.y() to bottom.y() - 1.
struct Edge {
    QPoint top;
    QPoint bottom;

    // To the nearest pixel corner; a tie goes toward the top vertex.
    int XAt(int y) const {
        const std::int64_t dx = bottom.x() - top.x();
        const std::int64_t dy = bottom.y() - top.y();
        const std::int64_t distance = (2 * std::abs(dx) * (y - top.y()) + dy - 1) / (2 * dy);
        return top.x() + static_cast<int>(dx < 0 ? -distance : distance);
    }
};

// Keeps the arithmetic of an edge from overflowing.
QPoint Limited(QPoint point) {
    constexpr int kLimit = 1 << 29;
    return {std::clamp(point.x(), -kLimit, kLimit), std::clamp(point.y(), -kLimit, kLimit)};
}

std::vector<Edge> EdgesFromTop(std::span<const QPoint> points) {
    std::vector<Edge> edges;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPoint a = Limited(points[i]);
        const QPoint b = Limited(points[(i + 1) % points.size()]);
        if (a.y() != b.y()) edges.push_back(a.y() < b.y() ? Edge{a, b} : Edge{b, a});
    }
    std::ranges::sort(edges, {}, [](const Edge& edge) { return edge.top.y(); });
    return edges;
}

// Answers whether any pixel was written.
bool FillBetweenEdges(TIEMask& mask, int value, const std::vector<Edge>& edges) {
    if (edges.empty()) return false;
    bool written = false;
    std::vector<Edge> active;
    std::vector<int> crossings;
    auto next = edges.begin();
    for (int y = std::max(next->top.y(), 0); y < mask.GetHeight() && (next != edges.end() || !active.empty()); ++y) {
        while (next != edges.end() && next->top.y() <= y) active.push_back(*next++);
        std::erase_if(active, [y](const Edge& edge) { return edge.bottom.y() <= y; });

        crossings.clear();
        for (const Edge& edge : active) crossings.push_back(edge.XAt(y));
        std::ranges::sort(crossings);
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            written |= mask.FillRowSpan(value, crossings[i], crossings[i + 1] - 1, y) > 0;
        }
    }
    return written;
}

}  // namespace

void TIEMask::FillPolygon(int value, std::span<const QPoint> points) {
    if (!FillBetweenEdges(*this, value, EdgesFromTop(points)) || value == 0) return;
    for (const QPoint point : points) {
        const QPoint corner = Limited(point);
        BoxX1 = std::min(BoxX1, corner.x());
        BoxY1 = std::min(BoxY1, corner.y());
        BoxX2 = std::max(BoxX2, corner.x() - 1);
        BoxY2 = std::max(BoxY2, corner.y() - 1);
    }
    ClampBox();
}

void TIEMask::FillPolygons(int value, std::span<const QPoint> points) {
    while (!points.empty()) {
        const std::size_t length = std::ranges::find(points, kPolygonBreak, &QPoint::x) - points.begin();
        FillPolygon(value, points.first(length));
        points = points.subspan(std::min(length + 1, points.size()));
    }
    CheckFull();
}

}  // namespace qm
