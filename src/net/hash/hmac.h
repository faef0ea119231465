// Message authentication codes over any digest algorithm (RFC 2104).
#pragma once

#include "net/hash/hash_alg.h"

namespace qm {

// The key as one block of the algorithm: hashed if it is longer, then filled up with zeros.
QByteArray PrepareHMACKey(const QByteArray& key, THashAlg& algorithm);

// After false, `result` holds no valid code. A stream is read from its position to its end.
bool ComputeHMACOfString(const QByteArray& key, const QByteArray& message, THashAlg& algorithm, TMACValue& result);
bool ComputeHMACOfStream(const QByteArray& key, TStream& message, THashAlg& algorithm, TMACValue& result);

}  // namespace qm
