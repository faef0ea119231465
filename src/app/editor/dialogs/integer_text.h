// Whole numbers as the user types them.
#pragma once

#include <QString>
#include <optional>

#include "imagecore/encoding/text_conversions.h"

namespace qm {

// In the forms that IEStrToIntDef takes.
inline std::optional<int> ParseInteger(const QString& text) {
    const int value = IEStrToIntDef(text, 0);
    return value == IEStrToIntDef(text, 1) ? std::optional(value) : std::nullopt;
}

}  // namespace qm
