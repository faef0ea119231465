#include "net/hash/hmac.h"

#include <QRandomGenerator>

#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr char kInnerPad = 0x36;
constexpr char kOuterPad = 0x5C;

void XorEach(QByteArray& block, char pad) {
    for (char& byte : block) byte ^= pad;
}

}  // namespace

QByteArray PrepareHMACKey(const QByteArray& key, THashAlg& algorithm) {
    const int blockSize = algorithm.GetBlockLength() / 8;
    if (key.size() <= blockSize) return key.leftJustified(blockSize, '\0');
    THashValue digest;
    const QByteArray shortKey = algorithm.HashString(key, digest) ? digest.GetValueAsBinary() : QByteArray();
    return shortKey.leftJustified(blockSize, '\0');
}

bool ComputeHMACOfString(const QByteArray& key, const QByteArray& message, THashAlg& algorithm, TMACValue& result) {
    TMemoryStream stream(ToBytes(AsBytes(message)));
    return ComputeHMACOfStream(key, stream, algorithm, result);
}

bool ComputeHMACOfStream(const QByteArray& key, TStream& message, THashAlg& algorithm, TMACValue& result) {
    // One buffer is the key and then each pad in turn, so that there is one to wipe.
    QByteArray block = PrepareHMACKey(key, algorithm);
    const ScopeExit wipe([&] { block.fill(static_cast<char>(QRandomGenerator::global()->generate())); });

    XorEach(block, kInnerPad);
    THashValue inner;
    algorithm.Init();
    algorithm.UpdateString(block);
    algorithm.UpdateStreamToEnd(message);
    algorithm.Final(inner);

    XorEach(block, kInnerPad ^ kOuterPad);
    block += inner.GetValueAsBinary();
    return algorithm.HashString(block, result);
}

}  // namespace qm
