// The directions in which bytes travel between a file and its copy in memory.
#pragma once

#include <cstdint>

#include "platform/enum_set.h"

namespace qm {

enum TIEDataAccessItem : std::uint8_t { iedRead, iedWrite };

using TIEDataAccess = EnumSet<TIEDataAccessItem>;

}  // namespace qm
