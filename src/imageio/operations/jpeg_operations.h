// What the I/O component does around the reader and the writer of JPEG.
#pragma once

#include "imageio/registry/built_in_formats.h"

namespace qm {

// A stream header is accepted whether or not the component expects one.
void LoadJpeg(const FormatJob& job);
// Brings the metadata markers up to date first.
void SaveJpeg(const FormatJob& job);

}  // namespace qm
