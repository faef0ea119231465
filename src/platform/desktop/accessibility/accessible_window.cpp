#include "platform/desktop/accessibility/accessible_window.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

#include "platform/arithmetic.h"

namespace qm::atspi {
namespace {

constexpr std::size_t kDeepestPath = 64;

QRect Scaled(const QRect& rect, double scale) {
    return {Round(rect.x() * scale), Round(rect.y() * scale), Round(rect.width() * scale),
            Round(rect.height() * scale)};
}

int SizeDistance(const QRect& a, const QRect& b) {
    return std::abs(a.width() - b.width()) + std::abs(a.height() - b.height());
}

// A page tab reports only its label as its place, so the page under it is never found by position.
Element PageAt(const Element& tabList, QPoint point) {
    for (const Element& tab : tabList.GetChildren()) {
        for (const Element& page : tab.GetChildren()) {
            if (page.IsShowing() && page.GetExtents().contains(point)) return page;
        }
    }
    return {};
}

// Some toolkits wrap each scroll bar in a plain container, which gives itself away by being as thin as one.
std::vector<Element> ScrollBarsOf(const Element& element) {
    constexpr int kThickestBar = 64;
    std::vector<Element> bars;
    for (const Element& child : element.GetChildren()) {
        const Role role = child.GetRole();
        if (role == Role::ScrollBar) bars.push_back(child);
        if (role != Role::Other) continue;
        const QRect extents = child.GetExtents();
        if (extents.isEmpty() || std::min(extents.width(), extents.height()) > kThickestBar) continue;
        std::ranges::copy_if(child.GetChildren(), std::back_inserter(bars),
                             [](const Element& inner) { return inner.GetRole() == Role::ScrollBar; });
    }
    return bars;
}

}  // namespace

std::optional<AccessibleWindow> AccessibleWindow::Find(std::uint32_t process, const QRect& client, const QRect& frame) {
    // We could not answer our own questions.
    if (process == QCoreApplication::applicationPid()) return std::nullopt;

    constexpr int kTolerance = 16;
    std::optional<AccessibleWindow> best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const Element& program : Element::ProgramsOf(process)) {
        for (const Element& window : program.GetChildren()) {
            const QRect extents = window.GetExtents();
            if (extents.isEmpty()) continue;
            // Toolkits differ on whether a window's place includes its frame.
            for (const QRect& actual : {client, frame}) {
                const double scale = std::max(Round(4.0 * actual.width() / extents.width()), 4) / 4.0;
                const QRect claimed = Scaled(extents, scale);
                const QPoint offset = actual.topLeft() - claimed.topLeft();
                const int distance = SizeDistance(claimed, actual) + offset.manhattanLength();
                if (SizeDistance(claimed, actual) > kTolerance || distance >= bestDistance) continue;
                bestDistance = distance;
                best = AccessibleWindow(window, scale, extents.topLeft().isNull() ? offset : QPoint());
            }
        }
    }
    return best;
}

QRect AccessibleWindow::BoundsOf(const Element& element) const {
    return Scaled(element.GetExtents(), scale_).translated(offset_);
}

std::vector<Element> AccessibleWindow::PathTo(QPoint point) const {
    const QPoint own(Floor((point.x() - offset_.x()) / scale_), Floor((point.y() - offset_.y()) / scale_));
    Element innermost = window_;
    for (std::size_t depth = 0; depth < kDeepestPath; ++depth) {
        Element child = innermost.GetChildAt(own);
        if (!child && innermost.GetRole() == Role::TabList) child = PageAt(innermost, own);
        if (!child || child == innermost) break;
        innermost = std::move(child);
    }
    // On the way down some toolkits skip generations.
    std::vector<Element> path;
    for (; innermost && innermost != window_ && path.size() < kDeepestPath; innermost = innermost.GetParent()) {
        path.push_back(innermost);
    }
    return path;
}

std::optional<QRect> AccessibleWindow::ControlAt(QPoint point) const {
    std::optional<QRect> visible;
    for (const Element& element : PathTo(point)) {
        const QRect bounds = BoundsOf(element);
        if (bounds.contains(point)) visible = visible.value_or(bounds) & bounds;
    }
    return visible;
}

std::optional<Scroller> AccessibleWindow::ScrollerAt(QPoint point) const {
    std::optional<Scroller> withoutBar;
    for (const Element& element : PathTo(point)) {
        auto scroller = AsScroller(element);
        if (scroller && scroller->Bar) return scroller;
        // Lists and documents also occur inside a page; it is the outermost that the wheel moves.
        if (scroller) withoutBar = std::move(scroller);
    }
    return withoutBar;
}

std::optional<Scroller> AccessibleWindow::AsScroller(const Element& element) const {
    const Role role = element.GetRole();
    Scroller scroller{.Area = BoundsOf(element)};
    if (scroller.Area.isEmpty()) return std::nullopt;

    const QRect whole = scroller.Area;
    const auto bars = role == Role::List ? std::vector<Element>() : ScrollBarsOf(element);
    for (const Element& bar : bars) {
        const QRect place = BoundsOf(bar);
        const auto state = bar.GetScrollState();
        if (!state || state->Bottom <= state->Top || !bar.IsShowing()) continue;
        if (place.height() <= place.width()) {
            scroller.Area.setBottom(std::min(scroller.Area.bottom(), place.top() - 1));
        } else if (place.center().x() > whole.center().x()) {
            scroller.Bar = bar;
            scroller.Area.setRight(std::min(scroller.Area.right(), place.left() - 1));
        } else {
            scroller.Bar = bar;
            scroller.Area.setLeft(std::max(scroller.Area.left(), place.right() + 1));
        }
    }
    if (!scroller.Bar && role != Role::ScrollPane && role != Role::List && role != Role::Document) return std::nullopt;

    // A pane's first child is its content, which knows better where it lies: bars may float over it.
    Element content = element;
    if (role == Role::ScrollPane) {
        const auto children = element.GetChildren();
        if (!children.empty() && children.front().GetRole() != Role::ScrollBar) content = children.front();
        if (const QRect inner = BoundsOf(content); content != element && whole.contains(inner)) scroller.Area = inner;
    }
    scroller.ListHeaderHeight = ListHeaderHeight(content, scroller.Area);
    return scroller;
}

std::optional<int> AccessibleWindow::ListHeaderHeight(const Element& element, const QRect& area) const {
    if (element.GetRole() != Role::List) return std::nullopt;
    const QRect header = BoundsOf(element.GetFirstColumnHeader()) & area;
    return header.isEmpty() || header.bottom() > area.center().y() ? 0 : header.bottom() + 1 - area.top();
}

}  // namespace qm::atspi
