#include "platform/desktop/x11/window_tree.h"

#include <xcb/shape.h>

#include <QMargins>
#include <deque>

namespace qm::x11 {
namespace {

QRect OuterRect(const Connection& x, xcb_window_t window) {
    const auto geometry = x.Ask<xcb_get_geometry, xcb_get_geometry_reply>(window);
    const int border = geometry ? geometry->border_width : 0;
    return InnerRect(x, window).adjusted(-border, -border, border, border);
}

// The ancestor that is a child of the root.
xcb_window_t TopAncestor(const Connection& x, xcb_window_t window) {
    while (const auto tree = x.Ask<xcb_query_tree, xcb_query_tree_reply>(window)) {
        if (tree->parent == x.Root() || tree->parent == XCB_NONE) break;
        window = tree->parent;
    }
    return window;
}

// The window manager marks the windows it manages with WM_STATE (ICCCM 4.1.3.1). Any other is its own client.
xcb_window_t ClientInside(const Connection& x, xcb_window_t top) {
    constexpr int kMostWindows = 256;
    std::deque<xcb_window_t> waiting{top};
    for (int seen = 0; seen < kMostWindows && !waiting.empty(); ++seen) {
        const xcb_window_t window = waiting.front();
        waiting.pop_front();
        if (!x.Property(window, "WM_STATE").empty()) return window;
        if (const auto tree = x.Ask<xcb_query_tree, xcb_query_tree_reply>(window)) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            waiting.insert(waiting.end(), children, children + tree->children_len);
        }
    }
    return top;
}

std::optional<QMargins> Extents(const Connection& x, xcb_window_t window, std::string_view property) {
    const auto values = x.Property(window, property);
    if (values.size() != 4) return std::nullopt;
    const auto side = [&](int index) { return static_cast<int>(std::min(values[index], 0x7FFFU)); };
    return QMargins(side(0), side(2), side(1), side(3));
}

// In screen coordinates; nothing for a plain rectangular window.
std::optional<QRegion> BoundingShape(const Connection& x, xcb_window_t window) {
    if (!x.HasExtension("SHAPE")) return std::nullopt;
    const auto extents = x.Ask<xcb_shape_query_extents, xcb_shape_query_extents_reply>(window);
    const auto shape = x.Ask<xcb_shape_get_rectangles, xcb_shape_get_rectangles_reply>(window, XCB_SHAPE_SK_BOUNDING);
    if (!extents || extents->bounding_shaped == 0 || !shape) return std::nullopt;

    QRegion region;
    for (const auto& part : std::span(xcb_shape_get_rectangles_rectangles(shape.get()), shape->rectangles_len)) {
        region += QRect(part.x, part.y, part.width, part.height);
    }
    return region.translated(InnerRect(x, window).topLeft());
}

}  // namespace

QRect InnerRect(const Connection& x, xcb_window_t window) {
    const auto geometry = x.Ask<xcb_get_geometry, xcb_get_geometry_reply>(window);
    const auto corner = x.Ask<xcb_translate_coordinates, xcb_translate_coordinates_reply>(window, x.Root(), 0, 0);
    if (!geometry || !corner) return {};
    return {corner->dst_x, corner->dst_y, geometry->width, geometry->height};
}

std::optional<DesktopWindow> DescribeWindow(const Connection& x, xcb_window_t client) {
    DesktopWindow window{.Id = client, .Client = InnerRect(x, client)};
    if (window.Client.isEmpty()) return std::nullopt;

    const xcb_window_t top = TopAncestor(x, client);
    window.Frame = OuterRect(x, top);
    if (const auto shadow = Extents(x, client, "_GTK_FRAME_EXTENTS"); shadow && !shadow->isNull()) {
        window.Client -= *shadow;
        window.Frame = window.Client;
    } else if (const auto borders = Extents(x, client, "_NET_FRAME_EXTENTS"); borders && top != client) {
        window.Frame &= window.Client + *borders;  // some frames have an unseen rim for resizing
    }
    window.Shape = BoundingShape(x, top).value_or(window.Frame) & window.Frame;
    return window;
}

xcb_window_t FindActiveWindow(const Connection& x) {
    if (const auto active = x.Property(x.Root(), "_NET_ACTIVE_WINDOW"); !active.empty()) return active.front();

    const auto focus = x.Ask<xcb_get_input_focus, xcb_get_input_focus_reply>();
    if (!focus || focus->focus <= XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == x.Root()) return XCB_NONE;
    return ClientInside(x, TopAncestor(x, focus->focus));
}

WindowsAtPoint FindWindowsAt(const Connection& x, QPoint point) {
    WindowsAtPoint found{.Deepest = x.Root()};
    while (const auto step = x.Ask<xcb_translate_coordinates, xcb_translate_coordinates_reply>(x.Root(), found.Deepest,
                                                                                               point.x(), point.y())) {
        if (step->child == XCB_NONE) break;
        if (found.Client == XCB_NONE) found.Client = ClientInside(x, step->child);
        found.Deepest = step->child;
    }
    return found;
}

}  // namespace qm::x11
