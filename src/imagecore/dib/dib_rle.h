// The run-length codings of 4-bit and 8-bit device-independent bitmaps (BI_RLE4 and BI_RLE8).
#pragma once

#include <QSize>
#include <functional>

#include "platform/bytes.h"

namespace qm {

// Receives row `row`, counted in the order of the data, as one palette index per pixel. False stops the decoding.
using DibRowSink = std::function<bool(int row, ByteView indexes)>;

// Hands every row to `sink` in order. Pixels that the data skips or never reaches have index 0, and pixels beyond
// the width are dropped. False when the data ran out before the last row and before an end-of-bitmap mark.
bool DecodeDibRle(ByteView data, int bitCount, QSize size, const DibRowSink& sink);

}  // namespace qm
