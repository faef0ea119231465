// Reads the layer records of a PSD file and their channels.
#pragma once

#include "imagecore/library/load_budget.h"
#include "specialformats/psd/psd_channel_reader.h"
#include "specialformats/psd/psd_format.h"

namespace qm::psd {

// Takes the reader behind the length of the layer and mask section, which is not empty and ends at `sectionEnd`.
// Gives nothing for a file of more than `limit` layers. Layers without pixels are left out, and their masks with them.
// The layers are counted in the load's budget at `heldFormat`, the format that they are held in once read: in `share`
// while the caller holds them, or, without one, until the load ends, as a load that hands them over does.
PsdLayerList PsdReadLayers(ByteReader& in, std::int64_t sectionEnd, const PixelCoding& coding, int limit,
                           TIEProgressState& progress, TIEPixelFormat heldFormat, LoadBudget::Share* share = nullptr);

}  // namespace qm::psd
