// PSD files and the layers of the attached view.
#pragma once

#include "imageio/registry/built_in_formats.h"

namespace qm {

// With PSDLoadLayers the view takes the file's layers, but only once all of them could be read.
void LoadPsd(const FormatJob& job);

// A view is saved with all its layers, and is left as it is.
void SavePsd(const FormatJob& job);

}  // namespace qm
