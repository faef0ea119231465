#include "net/hash/hash_value.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

namespace qm {
namespace {

std::uint8_t ReadHexPair(QStringView pair) {
    static const QRegularExpression kDigits(R"(\A[0-9A-Fa-f]+\z)");
    const QString digits = pair.toString().remove(' ');
    if (!kDigits.match(digits).hasMatch()) throw EHashValue("Invalid hex digits in hash value");
    return static_cast<std::uint8_t>(digits.toUInt(nullptr, 16));
}

}  // namespace

void THashValue::SetValueAsBinary(ByteView bytes) {
    Wipe();
    bytes_.assign(bytes.begin(), bytes.end());
}

QString THashValue::GetValueAsASCIIHex() const {
    return QString::fromLatin1(GetValueAsBinary().toHex().toUpper());
}

void THashValue::SetValueAsASCIIHex(QStringView text) {
    Wipe();
    if (text.size() % 2 != 0) throw EHashValue("Invalid number of hex digits in hash value");
    bytes_.resize(text.size() / 2);
    for (int i = 0; i < GetLength(); ++i) bytes_[i] = ReadHexPair(text.sliced(2 * i, 2));
}

DigestArray THashValue::GetValueAsArray() const {
    DigestArray array{};
    std::copy_n(bytes_.begin(), std::min(bytes_.size(), array.size()), array.begin());
    return array;
}

void THashValue::SetValueAsArray(const DigestArray& array, int bits) {
    SetValueAsBinary(array);
    bytes_.resize(std::max(bits / 8, 0));
}

void THashValue::Wipe() {
    // Volatile, or the compiler would drop stores to memory that is about to be freed.
    for (volatile std::uint8_t& byte : bytes_) byte = static_cast<std::uint8_t>(QRandomGenerator::global()->generate());
}

}  // namespace qm
