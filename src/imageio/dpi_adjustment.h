// Resamples a picture whose pixels are not square, such as a fax, to one resolution in both directions.
#pragma once

#include <optional>

#include "imagecore/bitmap/bitmap.h"
#include "metadata/io_params.h"

namespace qm {

// The shorter side is the one that changes; `params` takes the new size and resolution. Answers the new picture,
// without an alpha channel, or nothing when there is nothing to do.
std::optional<TIEBitmap> IEAdjustDPI(const TIEBitmap& bitmap, TIOParamsVals& params, bool filtered);

// The same in place, with the alpha channel.
void AdjustBitmapDpi(TIEBitmap& bitmap, TIOParamsVals& params, bool filtered);

}  // namespace qm
