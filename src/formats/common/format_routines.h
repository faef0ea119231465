// The shape that every file format has: recognise, read, write. docs/adding-a-format.md walks through it.
#pragma once

#include "metadata/io_params.h"
#include "metadata/progress_state.h"
#include "platform/io/stream.h"

namespace qm {

class TIEBitmap;

// Tests the content at the stream's position, and leaves the position as it was.
using RecogniseRoutine = bool(TStream& stream);

// Reads the picture at the stream's position, transparency included, and describes it in `params`. With `paramsOnly`
// the bitmap is left alone. Bad input sets the abort flag.
using ReadRoutine = void(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                         TIEProgressState& progress);

// Writes a bitmap of any pixel format at the stream's position, and puts the options that it had to change back into
// `params`. A picture that the format cannot hold, or a stream that is full, sets the abort flag.
using WriteRoutine = void(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress);

}  // namespace qm
