// The controls inside another program's window, which only that program knows. Coordinates are device pixels.
#pragma once

#include "platform/desktop/accessibility/element.h"

namespace qm::atspi {

struct Scroller {
    QRect Area;   // without the scroll bars, unless they float over it
    Element Bar;  // the vertical one; empty when the program exposes none
    std::optional<int> ListHeaderHeight;
};

class AccessibleWindow {
public:
    // The window of that process which lies where the window system says: `client` is the program's own window.
    static std::optional<AccessibleWindow> Find(std::uint32_t process, const QRect& client, const QRect& frame);

    // Nothing when the point is on the window itself.
    std::optional<QRect> ControlAt(QPoint point) const;
    std::optional<Scroller> ScrollerAt(QPoint point) const;

private:
    AccessibleWindow(Element window, double scale, QPoint offset)
        : window_(std::move(window)), scale_(scale), offset_(offset) {}

    QRect BoundsOf(const Element& element) const;
    // From the innermost control up to a child of the window.
    std::vector<Element> PathTo(QPoint point) const;
    std::optional<Scroller> AsScroller(const Element& element) const;
    std::optional<int> ListHeaderHeight(const Element& element, const QRect& area) const;

    Element window_;
    // A toolkit may count in scaled pixels, and from the window's corner: device = its own * scale_ + offset_.
    double scale_;
    QPoint offset_;
};

}  // namespace qm::atspi
