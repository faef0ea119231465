// One digest, as bytes and as text.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "platform/bytes.h"
#include "platform/errors.h"

namespace qm {

struct EHashValue : Exception {
    using Exception::Exception;
};

// Room for the longest digest. A shorter one fills it from the start, and the rest is zero.
using DigestArray = std::array<std::uint8_t, 64>;

// A digest may be a secret, so its bytes are wiped before they are replaced or released.
class THashValue {
public:
    THashValue() = default;
    THashValue(const THashValue&) = delete;
    THashValue& operator=(const THashValue&) = delete;
    ~THashValue() { Wipe(); }

    // In bytes.
    int GetLength() const { return static_cast<int>(bytes_.size()); }

    QByteArray GetValueAsBinary() const { return ToByteArray(bytes_); }
    void SetValueAsBinary(ByteView bytes);

    // Written in upper case, read in either. The setter throws EHashValue and leaves the value wiped.
    QString GetValueAsASCIIHex() const;
    void SetValueAsASCIIHex(QStringView text);

    DigestArray GetValueAsArray() const;
    void SetValueAsArray(const DigestArray& array, int bits);

    // Overwrites the bytes with noise; the length stays.
    void Wipe();

private:
    Bytes bytes_;
};

using TMACValue = THashValue;

}  // namespace qm
