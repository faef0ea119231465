// Reads the layer records of a PSD file and their channels.
#pragma once

#include "specialformats/psd/psd_channel_reader.h"
#include "specialformats/psd/psd_format.h"

namespace qm::psd {

// Takes the reader behind the length of the layer and mask section, which is not empty and ends at `sectionEnd`.
// Gives nothing for a file of more than `limit` layers. Layers without pixels are left out, and their masks with them.
// `besides` is what the load holds beside the layers, which the budget counts with them.
PsdLayerList PsdReadLayers(ByteReader& in, std::int64_t sectionEnd, const PixelCoding& coding, int limit,
                           TIEProgressState& progress, double besides = 0);

}  // namespace qm::psd
