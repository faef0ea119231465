// Finds out which camera wrote a file: the container gives names and sizes, and the camera's rule the rest.
#pragma once

#include <optional>

#include "platform/io/byte_reader.h"
#include "specialformats/cameraraw/camera.h"

namespace qm::raw {

// Nothing unless the maker, a loader and the size of the sensor are all known.
std::optional<Camera> RawIdentify(ByteReader& in);

}  // namespace qm::raw
