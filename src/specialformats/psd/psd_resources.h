// What stands between a PSD file's header and its layers: the palette and the image resources.
#pragma once

#include <array>
#include <optional>

#include "imagecore/bitmap/bitmap.h"
#include "metadata/io_params.h"
#include "specialformats/psd/psd_header.h"

namespace qm::psd {

using Palette = std::array<TRGB, kPaletteEntries>;

// What the resources say beyond the parameter set.
struct Resources {
    std::optional<int> TransparentIndex;
    bool HasProfile = false;
    bool HasThumbnail = false;
};

// Each takes the section without its length. A file without a palette gets a grey ramp.
Palette PsdReadColorModeData(ByteView section);
Resources PsdReadImageResources(ByteView section, TIOParamsVals& params);

// Whether a palette picture is transparent exactly where its index is 255, and opaque elsewhere.
bool PsdHasTransparentIndex(const TIEBitmap& merged);

Bytes PsdWriteColorModeData(const TIEBitmap& merged);
Bytes PsdWriteImageResources(const TIEBitmap& merged, const TIOParamsVals& params);

}  // namespace qm::psd
