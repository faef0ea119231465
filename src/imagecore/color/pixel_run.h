// Converts runs of pixels between the layouts of picture files and those of the bitmap.
#pragma once

#include "imagecore/color/icc_profile.h"

namespace qm {

// Goes through `profiles` when IEColorManagement is on and they hold a source profile that is valid and not
// yet applied. Otherwise arithmetic serves: from every format to iecmsBGR, and from that to iecmsCMYK,
// iecmsCIELab and iecmsGray8. Any other pair writes nothing. The source is never changed.
void ConvertPixelRun(const void* source, TIEColorRunFormat sourceFormat, void* target, TIEColorRunFormat targetFormat,
                     int count, ICCProfileSet* profiles = nullptr);

}  // namespace qm
