// Tells Windows metafiles by their first bytes.
#pragma once

#include "platform/io/stream.h"

namespace qm {

// Both leave the stream's position as it is.
bool IsEmfStream(TStream& stream);
// With or without the placeable header.
bool IsWmfStream(TStream& stream);

}  // namespace qm
