// Tests on the sensor data that tell apart cameras, or codings, whose headers are the same.
#pragma once

#include "platform/io/byte_reader.h"
#include "specialformats/cameraraw/camera.h"

namespace qm::raw {

bool RawNikonIsCompressed(const Camera& camera, ByteReader& in);
// Rather than an E995.
bool RawNikonIsE990(ByteReader& in);
// Rather than an E2500.
bool RawNikonIsE2100(ByteReader& in);
// Rather than a Nikon E4300.
bool RawMinoltaIsZ2(ByteReader& in);

}  // namespace qm::raw
