// Where a line of text stands in the width that it is given.
#pragma once

#include <Qt>
#include <cstdint>

namespace qm {

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

constexpr Qt::Alignment ToQtAlignment(TAlignment alignment) {
    if (alignment == taCenter) return Qt::AlignHCenter;
    return alignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
}

}  // namespace qm
