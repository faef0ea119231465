#include "document/selection/selection_polygon.h"

#include <algorithm>

#include "imagecore/geometry/rectangles.h"

namespace qm {
namespace {

// The part of `offset` that keeps the range from `low` to `high` inside 0 to `size`, or with `cut` in touch with it.
int LimitedOffset(int offset, int low, int high, int size, bool cut) {
    const bool staysInTouch = low + offset < size && high + offset > 0;
    if (cut && staysInTouch) return offset;
    return std::min(std::max(offset, -low), size - high);
}

}  // namespace

bool IEIsRectanglePolygon(std::span<const QPoint> points) {
    if (points.size() != 4) return false;
    const auto vertical = [&](int from) { return points[from].x() == points[(from + 1) % 4].x(); };
    const auto horizontal = [&](int from) { return points[from].y() == points[(from + 1) % 4].y(); };
    return (horizontal(0) && vertical(1) && horizontal(2) && vertical(3)) ||
           (vertical(0) && horizontal(1) && vertical(2) && horizontal(3));
}

TRect TIESelPolygon::GetBox() const {
    if (Points.empty()) return {};
    TRect box = TRect::Sized(Points.front().x(), Points.front().y(), 0, 0);
    for (const QPoint point : Points) {
        if (!IsPolygonSeparator(point)) IEExtendRect(box, point);
    }
    return box;
}

std::vector<std::span<const QPoint>> TIESelPolygon::Split() const {
    std::vector<std::span<const QPoint>> polygons;
    for (auto first = Points.begin(); first != Points.end();) {
        const auto last = std::find_if(first, Points.end(), IsPolygonSeparator);
        if (last != first) polygons.emplace_back(first, last);
        first = last == Points.end() ? last : last + 1;
    }
    return polygons;
}

void TIESelPolygon::AddRectangle(const TRect& rect) {
    Points.insert(Points.end(),
                  {{rect.Left, rect.Top}, {rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left, rect.Bottom}});
}

void TIESelPolygon::AddSeparator() {
    if (!Points.empty() && !IsPolygonSeparator(Points.back())) Points.push_back(kPolygonSeparator);
}

void TIESelPolygon::RemoveLastPolygon() {
    while (!Points.empty() && !IsPolygonSeparator(Points.back())) Points.pop_back();
    if (!Points.empty()) Points.pop_back();
}

void TIESelPolygon::RemoveLastPoint() {
    if (!Points.empty()) Points.pop_back();
    while (!Points.empty() && IsPolygonSeparator(Points.back())) Points.pop_back();
}

void TIESelPolygon::Move(QPoint offset, bool cut, QSize bounds) {
    const TRect box = GetBox();
    const int dx = LimitedOffset(offset.x(), box.Left, box.Right, bounds.width(), cut);
    const int dy = LimitedOffset(offset.y(), box.Top, box.Bottom, bounds.height(), cut);
    for (QPoint& point : Points) {
        if (IsPolygonSeparator(point)) continue;
        point = {std::clamp(point.x() + dx, 0, bounds.width()), std::clamp(point.y() + dy, 0, bounds.height())};
    }
}

}  // namespace qm
