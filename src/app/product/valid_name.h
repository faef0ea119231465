// Whether a text can name a file on any system that the file may be sent to.
#pragma once

#include <QStringView>
#include <algorithm>

namespace qm {

inline bool IsValidName(QStringView text) {
    constexpr QStringView kReserved = u"\"*/:<>?\\|";
    return !text.isEmpty() &&
           std::ranges::none_of(text, [&](QChar character) { return kReserved.contains(character); });
}

}  // namespace qm
