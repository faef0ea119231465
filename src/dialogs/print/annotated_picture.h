// The picture as it is printed with its imaging annotations.
#pragma once

#include <memory>

#include "imageio/lumivex_io.h"

namespace qm {

// A component with a copy of the source's bitmap, resolution and print filter. The annotations are drawn into the copy.
std::unique_ptr<TLumivexIO> CopyWithAnnotations(TLumivexIO& source);

}  // namespace qm
