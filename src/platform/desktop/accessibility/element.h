// One node of another program's accessibility tree. Every question is a call into that program with a short time-out,
// and a failed one answers as an empty node would. For the UI thread only.
#pragma once

#include <QRect>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/desktop/desktop.h"

struct _AtspiAccessible;

namespace qm::atspi {

enum class Role : std::uint8_t { Other, ScrollPane, ScrollBar, List, Document, TabList };

class Element {
public:
    Element() = default;

    // The programs on the accessibility bus with this process id; none where there is no such bus.
    static std::vector<Element> ProgramsOf(std::uint32_t process);

    explicit operator bool() const { return node_ != nullptr; }
    friend bool operator==(const Element&, const Element&) = default;

    Role GetRole() const;
    bool IsShowing() const;
    // In the program's own idea of screen coordinates.
    QRect GetExtents() const;

    Element GetParent() const;
    // Only the first few: a list has a child for every cell.
    std::vector<Element> GetChildren() const;
    Element GetChildAt(QPoint point) const;
    Element GetFirstColumnHeader() const;

    std::optional<ScrollState> GetScrollState() const;
    void SetValue(double value) const;

private:
    // Takes over the reference.
    explicit Element(_AtspiAccessible* node);

    std::shared_ptr<_AtspiAccessible> node_;
};

}  // namespace qm::atspi
