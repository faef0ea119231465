// What the I/O component does around the reader of PNG.
#pragma once

#include "imageio/registry/built_in_formats.h"

namespace qm {

// Gives the component the picture's background colour; a file load starts from the component's.
void LoadPng(const FormatJob& job);

}  // namespace qm
