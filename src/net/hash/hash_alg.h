// What every digest algorithm offers: hashing a whole text, block, stream or file, or data fed piece by piece.
#pragma once

#include "net/hash/hash_value.h"
#include "platform/io/stream.h"

namespace qm {

struct HashDescription {
    const char* Title = "<<UNDEFINED>>";
    int HashLength = 0;   // bits
    int BlockLength = 0;  // bits
    int DigitGroup = 0;   // the digest's text has a blank between groups of this many digits; 0 for none
};

class THashAlg {
public:
    virtual ~THashAlg() = default;

    virtual HashDescription Describe() const { return {}; }
    QString GetTitle() const { return Describe().Title; }
    int GetHashLength() const { return Describe().HashLength; }
    int GetBlockLength() const { return Describe().BlockLength; }

    // These answer false instead of throwing. A stream is hashed from its position on.
    bool HashString(const QByteArray& text, THashValue& value);
    bool HashMemory(ByteView block, THashValue& value);
    bool HashStream(TStream& stream, THashValue& value);
    bool HashFile(const QString& fileName, THashValue& value);

    // Piece by piece. Every message begins with Init.
    virtual void Init() = 0;
    virtual void UpdateBuffer(ByteView data) = 0;
    void UpdateString(const QByteArray& text) { UpdateBuffer(AsBytes(text)); }
    // Answers how many bytes the stream really had.
    std::int64_t UpdateStream(TStream& stream, std::int64_t count);
    void UpdateStreamToEnd(TStream& stream);
    virtual void Final(THashValue& value) = 0;

    QString DigestToText(const THashValue& value) const;

    // The same with digests of a fixed size.
    DigestArray HashStringToArray(const QByteArray& text);
    DigestArray HashMemoryToArray(ByteView block);
    bool HashFileToArray(const QString& fileName, DigestArray& array);
    QString DigestArrayToText(const DigestArray& array) const;
    QByteArray DigestArrayToBinary(const DigestArray& array) const;
    static void ClearDigestArray(DigestArray& array) { array.fill(0); }
};

}  // namespace qm
