#include "net/hash/hash_alg.h"

#include <algorithm>

#include "platform/io/file_stream.h"

namespace qm {
namespace {

bool Digest(THashAlg& algorithm, THashValue& value, auto feed) {
    try {
        algorithm.Init();
        feed();
        algorithm.Final(value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool THashAlg::HashString(const QByteArray& text, THashValue& value) {
    return HashMemory(AsBytes(text), value);
}

bool THashAlg::HashMemory(ByteView block, THashValue& value) {
    return Digest(*this, value, [&] { UpdateBuffer(block); });
}

bool THashAlg::HashStream(TStream& stream, THashValue& value) {
    return Digest(*this, value, [&] { UpdateStreamToEnd(stream); });
}

bool THashAlg::HashFile(const QString& fileName, THashValue& value) {
    return Digest(*this, value, [&] {
        TFileStream file(fileName);
        UpdateStreamToEnd(file);
    });
}

std::int64_t THashAlg::UpdateStream(TStream& stream, std::int64_t count) {
    std::array<std::uint8_t, 1024> piece;
    std::int64_t fed = 0;
    while (fed < count) {
        const std::size_t wanted = std::min<std::size_t>(count - fed, piece.size());
        const std::size_t length = stream.Read(ByteSpan(piece).first(wanted));
        if (length == 0) break;
        UpdateBuffer(ByteView(piece).first(length));
        fed += static_cast<std::int64_t>(length);
    }
    return fed;
}

void THashAlg::UpdateStreamToEnd(TStream& stream) {
    UpdateStream(stream, stream.GetSize() - stream.GetPosition());
}

QString THashAlg::DigestToText(const THashValue& value) const {
    QString text = value.GetValueAsASCIIHex();
    const int group = Describe().DigitGroup;
    if (group == 0) return text;
    for (qsizetype at = group; at < text.size(); at += group + 1) text.insert(at, ' ');
    return text;
}

DigestArray THashAlg::HashStringToArray(const QByteArray& text) {
    return HashMemoryToArray(AsBytes(text));
}

DigestArray THashAlg::HashMemoryToArray(ByteView block) {
    THashValue value;
    HashMemory(block, value);
    return value.GetValueAsArray();
}

bool THashAlg::HashFileToArray(const QString& fileName, DigestArray& array) {
    THashValue value;
    if (!HashFile(fileName, value)) return false;
    array = value.GetValueAsArray();
    return true;
}

QString THashAlg::DigestArrayToText(const DigestArray& array) const {
    THashValue value;
    value.SetValueAsArray(array, GetHashLength());
    return DigestToText(value);
}

QByteArray THashAlg::DigestArrayToBinary(const DigestArray& array) const {
    return ToByteArray(ByteView(array).first(GetHashLength() / 8));
}

}  // namespace qm
