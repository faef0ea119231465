// Which codings each loader decodes, so that a file whose directory names another one is refused, where its layout
// alone would have its coded bytes shown as samples.
#pragma once

#include "specialformats/cameraraw/camera.h"

namespace qm::raw {

// True when the sensor data's directory names no coding, or one that the camera's loader decodes.
bool LoaderDecodes(const Camera& camera);

}  // namespace qm::raw
