// PCX data behind a stream header.
#pragma once

#include "imageio/registry/built_in_formats.h"

namespace qm {

// Also takes the old header of four bytes, which has no length.
void LoadPcx(const FormatJob& job);
void SavePcx(const FormatJob& job);

}  // namespace qm
