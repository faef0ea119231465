// The filters by which a picture is scaled. The values are stored in project files.
#pragma once

#include <cstdint>

namespace qm {

enum TResampleFilter : std::uint8_t {
    rfNone,  // plain nearest neighbour, for every pixel format
    rfTriangle,
    rfHermite,
    rfBell,
    rfBSpline,
    rfLanczos3,
    rfMitchell,
    rfNearest,  // the box kernel, which averages when it shrinks
    rfLinear,
    rfFastLinear,
    rfBilinear,
    rfBicubic,
    rfProjectBW,  // to 1 bit; thin black lines survive
    rfProjectWB,  // to 1 bit; thin white lines survive
};

// The two filters that scale a 1-bit picture into another 1-bit picture.
constexpr bool IsProjection(TResampleFilter filter) {
    return filter == rfProjectBW || filter == rfProjectWB;
}

}  // namespace qm
