// The matrices that turn the colours of some sensors into red, green and blue.
#pragma once

#include "specialformats/cameraraw/camera.h"

namespace qm::raw {

inline constexpr Matrix RawNikonE950Matrix{{
    {-1.93628F, 1.800443F, -1.448486F, 2.584324F},
    {1.405365F, -0.524955F, -0.28909F, 0.40868F},
    {-1.204965F, 1.082304F, 2.941367F, -1.818705F},
}};

inline constexpr Matrix RawSonyMatrix{{
    {1.321918F, 0, 0.149829F, -0.471747F},
    {-0.288764F, 1.129213F, -0.486517F, 0.646067F},
    {0.061336F, -0.199343F, 1.138007F, 0},
}};

// `juice` runs from 0, which leaves the colours pale, to 1.
Matrix RawKodakDc20Matrix(float juice);

// With the white balance in it, since a layered sensor's values are never scaled.
Matrix RawFoveonMatrix(const Multipliers& balance);

// For any sensor with green, magenta, cyan and yellow filters.
Matrix RawFourColorMatrix();

}  // namespace qm::raw
