// The view's own streams as file formats: objects, layers, and both together.
#pragma once

#include "imageio/registry/built_in_formats.h"

namespace qm {

// The picture that a view would show. These streams have no parameters to read.
ReadRoutine ReadFlattenedObjects;
ReadRoutine ReadFlattenedLayers;
ReadRoutine ReadFlattenedProject;

// The attached view changes only when the whole stream could be read.
void LoadViewFormat(const FormatJob& job);

}  // namespace qm
