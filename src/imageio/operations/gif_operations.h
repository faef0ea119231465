// What the I/O component does around the reader of GIF.
#pragma once

#include "imageio/registry/built_in_formats.h"

namespace qm {

// Composes the frames up to the one asked for, and gives the component the picture's background colour.
void LoadGif(const FormatJob& job);

}  // namespace qm
