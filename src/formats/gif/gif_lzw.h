// The variable-width LZW coding of GIF image data (GIF89a, appendix F). Reached through the hooks in codec_hooks.h.
#pragma once

#include "metadata/codec_hooks.h"

namespace qm {

// Pixels for which the data runs out keep their values, and a surplus is dropped.
void GifLzwDecode(TStream& stream, QSize size, bool interlaced, ByteSpan pixels);

void GifLzwEncode(TStream& stream, QSize size, bool interlaced, ByteView pixels, int bitsPerPixel);

}  // namespace qm
