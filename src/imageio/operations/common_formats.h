// What the I/O component does around the readers and writers of PNG, GIF and JPEG.
#pragma once

#include "imageio/registry/built_in_formats.h"

namespace qm {

// Both give the component the picture's background colour.
void LoadPng(const FormatJob& job);
void LoadGif(const FormatJob& job);

// A stream header is accepted whether or not the component expects one.
void LoadJpeg(const FormatJob& job);
void SaveJpeg(const FormatJob& job);

}  // namespace qm
