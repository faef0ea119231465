// What we know about each camera beyond what its files say.
#pragma once

#include "platform/io/byte_reader.h"
#include "specialformats/cameraraw/camera.h"

namespace qm::raw {

// Sets the visible area, the colours and the loader, which stays null for an unknown camera or coding.
void ApplyCameraRules(Camera& camera, ByteReader& in);

}  // namespace qm::raw
