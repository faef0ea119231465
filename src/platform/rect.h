// A rectangle given by its four edges.
#pragma once

#include <QRect>
#include <algorithm>

namespace qm {

// Right and Bottom lie just outside the rectangle, unless its user says that they are inclusive.
// (QRect::right() and bottom() are inclusive, so convert with ToQRect and From, never edge by edge.)
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static constexpr TRect Sized(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
    static constexpr TRect From(const QRect& rect) { return Sized(rect.x(), rect.y(), rect.width(), rect.height()); }
    constexpr QRect ToQRect() const { return {Left, Top, Width(), Height()}; }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr QSize Size() const { return {Width(), Height()}; }
    constexpr QPoint TopLeft() const { return {Left, Top}; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

    constexpr bool Contains(QPoint point) const {
        return point.x() >= Left && point.x() < Right && point.y() >= Top && point.y() < Bottom;
    }

    constexpr TRect Ordered() const {
        return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
    }
    constexpr TRect Translated(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    constexpr TRect Inflated(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }

    // Empty, though not necessarily all zero, when the two do not meet.
    constexpr TRect Intersected(const TRect& other) const {
        return {std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                std::min(Bottom, other.Bottom)};
    }
    constexpr TRect United(const TRect& other) const {
        return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
                std::max(Bottom, other.Bottom)};
    }

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace qm
