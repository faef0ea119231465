// Decodes the PNG of a form picture, of any colour type and depth, to 32-bit pixels.
#pragma once

#include "components/picture/dib32.h"
#include "platform/io/stream.h"

namespace qm::formpicture {

// Reads from the stream's position to the end of IEND. Throws EStreamError and EZlibError.
// Rows for which the data does not suffice stay transparent.
TDIB32 ReadPng(TStream& stream);

}  // namespace qm::formpicture
