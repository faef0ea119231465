// The file layouts of the camera makers. Their parsers collect names, sizes, offsets and the recorded white balance.
#pragma once

#include "platform/io/byte_reader.h"
#include "specialformats/cameraraw/camera.h"

namespace qm::raw {

// Picks the parser by the file's first bytes, or else goes by its size. The maker stays empty for other files.
// Throws EReadError.
Camera ParseContainer(ByteReader& in);

// `base` is the position of the TIFF header, whose byte order `in` keeps afterwards.
void RawParseTiff(ByteReader& in, std::int64_t base, Camera& camera);

void RawParseCiff(ByteReader& in, Camera& camera);

}  // namespace qm::raw
