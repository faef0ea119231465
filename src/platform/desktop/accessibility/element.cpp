#include "platform/desktop/accessibility/element.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <cmath>

#include "platform/scoped.h"

namespace qm::atspi {
namespace {

constexpr int kTimeoutMs = 500;
constexpr int kMostChildren = 64;
constexpr int kMostPrograms = 1024;

template <typename T>
using Object = CHandle<T, g_object_unref>;

// Without a bus the library would end the process at the first call.
bool Connect() {
    static const bool connected = [] {
        atspi_set_timeout(kTimeoutMs, -1);
        constexpr int kNoBus = 2;
        return atspi_init() != kNoBus;
    }();
    return connected;
}

// Nothing when the program did not answer.
template <typename Result, typename... Parameters>
std::optional<Result> Ask(Result (*function)(Parameters...), auto... arguments) {
    GError* error = nullptr;
    const Result result = function(arguments..., &error);
    if (error == nullptr) return result;
    g_error_free(error);
    return std::nullopt;
}

template <typename Interface>
Object<Interface> InterfaceOf(Interface* (*query)(AtspiAccessible*), AtspiAccessible* node) {
    return Object<Interface>(node == nullptr ? nullptr : query(node));
}

}  // namespace

Element::Element(AtspiAccessible* node) {
    if (node != nullptr) node_.reset(node, g_object_unref);
}

std::vector<Element> Element::ProgramsOf(std::uint32_t process) {
    if (!Connect()) return {};
    const Element desktop(atspi_get_desktop(0));
    if (!desktop) return {};

    std::vector<Element> programs;
    const int count = Ask(atspi_accessible_get_child_count, desktop.node_.get()).value_or(0);
    for (int i = 0; i < std::min(count, kMostPrograms); ++i) {
        const Element program(Ask(atspi_accessible_get_child_at_index, desktop.node_.get(), i).value_or(nullptr));
        if (program && Ask(atspi_accessible_get_process_id, program.node_.get()) == process) {
            programs.push_back(program);
        }
    }
    return programs;
}

Role Element::GetRole() const {
    if (!node_) return Role::Other;
    switch (Ask(atspi_accessible_get_role, node_.get()).value_or(ATSPI_ROLE_INVALID)) {
        case ATSPI_ROLE_SCROLL_PANE: return Role::ScrollPane;
        case ATSPI_ROLE_SCROLL_BAR: return Role::ScrollBar;
        case ATSPI_ROLE_LIST:
        case ATSPI_ROLE_TABLE:
        case ATSPI_ROLE_TREE:
        case ATSPI_ROLE_TREE_TABLE: return Role::List;
        case ATSPI_ROLE_DOCUMENT_FRAME:
        case ATSPI_ROLE_DOCUMENT_TEXT:
        case ATSPI_ROLE_DOCUMENT_WEB:
        case ATSPI_ROLE_TERMINAL: return Role::Document;
        case ATSPI_ROLE_PAGE_TAB_LIST: return Role::TabList;
        default: return Role::Other;
    }
}

bool Element::IsShowing() const {
    const auto states = InterfaceOf(atspi_accessible_get_state_set, node_.get());
    return states && atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING) != 0;
}

QRect Element::GetExtents() const {
    const auto component = InterfaceOf(atspi_accessible_get_component_iface, node_.get());
    if (!component) return {};
    const CHandle<AtspiRect, g_free> rect(
        atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, nullptr));
    // Toolkits put what is hidden at the far ends of the integers.
    const auto plausible = [](int value) { return value > -(1 << 24) && value < (1 << 24); };
    if (!rect || !std::ranges::all_of(std::array{rect->x, rect->y, rect->width, rect->height}, plausible)) return {};
    return {rect->x, rect->y, std::max(rect->width, 0), std::max(rect->height, 0)};
}

Element Element::GetParent() const {
    return Element(node_ ? Ask(atspi_accessible_get_parent, node_.get()).value_or(nullptr) : nullptr);
}

std::vector<Element> Element::GetChildren() const {
    if (!node_) return {};
    std::vector<Element> children;
    const int count = Ask(atspi_accessible_get_child_count, node_.get()).value_or(0);
    for (int i = 0; i < std::min(count, kMostChildren); ++i) {
        const auto child = Ask(atspi_accessible_get_child_at_index, node_.get(), i);
        if (!child) break;
        if (*child != nullptr) children.push_back(Element(*child));
    }
    return children;
}

Element Element::GetChildAt(QPoint point) const {
    const auto component = InterfaceOf(atspi_accessible_get_component_iface, node_.get());
    if (!component) return {};
    return Element(
        Ask(atspi_component_get_accessible_at_point, component.get(), point.x(), point.y(), ATSPI_COORD_TYPE_SCREEN)
            .value_or(nullptr));
}

Element Element::GetFirstColumnHeader() const {
    const auto table = InterfaceOf(atspi_accessible_get_table_iface, node_.get());
    return Element(table ? Ask(atspi_table_get_column_header, table.get(), 0).value_or(nullptr) : nullptr);
}

std::optional<ScrollState> Element::GetScrollState() const {
    const auto value = InterfaceOf(atspi_accessible_get_value_iface, node_.get());
    if (!value) return std::nullopt;
    const auto read = [&](auto* function) { return Ask(function, value.get()).value_or(NAN); };
    ScrollState state{read(atspi_value_get_minimum_value), read(atspi_value_get_maximum_value),
                      read(atspi_value_get_current_value), read(atspi_value_get_minimum_increment)};
    if (!std::isfinite(state.Top + state.Bottom + state.Position)) return std::nullopt;
    if (!std::isnormal(state.Line) || state.Line < 0) state.Line = 1;
    return state;
}

void Element::SetValue(double value) const {
    if (const auto target = InterfaceOf(atspi_accessible_get_value_iface, node_.get())) {
        Ask(atspi_value_set_current_value, target.get(), value);
    }
}

}  // namespace qm::atspi
