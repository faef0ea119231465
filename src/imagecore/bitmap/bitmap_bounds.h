// The rectangle that a bitmap covers, and the inclusive boxes that some operations take.
#pragma once

#include <cstdint>

#include "imagecore/bitmap/base_bitmap.h"
#include "platform/arithmetic.h"
#include "platform/rect.h"

namespace qm {

inline TRect BoundsOf(const TIEBaseBitmap& bitmap) {
    return {0, 0, bitmap.GetWidth(), bitmap.GetHeight()};
}

// The same rectangle with its right and bottom made exclusive.
constexpr TRect FromInclusive(const TRect& box) {
    return {box.Left, box.Top, ClampInt(std::int64_t{box.Right} + 1), ClampInt(std::int64_t{box.Bottom} + 1)};
}

}  // namespace qm
