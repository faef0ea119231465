// The APP1 block that carries an XMP packet in a JPEG file: the XMP namespace, a NUL, then the packet.
#pragma once

#include <optional>

#include "platform/bytes.h"

namespace qm {

// The packet inside `block`; nothing when that is another kind of APP1 block.
std::optional<ByteView> IEXMPPacketStart(ByteView block);

// False, with `packet` left alone, when the block holds none.
bool IEReadXMPBlock(ByteView block, Bytes& packet);

Bytes IEBuildXMPBlock(ByteView packet);

}  // namespace qm
