// Metafiles as a format of the I/O component.
#pragma once

#include "imageio/registry/built_in_formats.h"

namespace qm {

void ReadMetafileParams(TStream& stream, TIOParamsVals& params);

// Both render at the metafile's own size, with transparency: the first over white, the second over the component's
// background.
void MetafileReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                       TIEProgressState& progress);
void LoadMetafile(const FormatJob& job);

}  // namespace qm
