// The ICO and CUR members of the parameter set.
#pragma once

#include <QSize>
#include <array>

#include "platform/graphics/color.h"

namespace qm {

struct IconParams {
    int ICOImageIndex = 0;
    TRGB ICOBackground{255, 255, 255};
    // The images to write; the list ends at the first width that is not positive.
    std::array<QSize, 16> ICOSizes = [] {
        std::array<QSize, 16> sizes;
        sizes.fill({0, 0});
        sizes.front() = {64, 64};
        return sizes;
    }();
    std::array<int, 16> ICOBitCounts{8};
    int CURImageIndex = 0;
    int CURXHotSpot = 0;
    int CURYHotSpot = 0;
    TRGB CURBackground{255, 255, 255};
};

}  // namespace qm
