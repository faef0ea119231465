#include "net/oauth/text_encoders.h"

#include <algorithm>
#include <cassert>
#include <string_view>

#include "platform/text_encoding.h"

namespace qm {
namespace {

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kLettersAndDigits = kBase64Digits.substr(0, 62);

bool IsOneOf(std::uint8_t byte, std::string_view set) {
    return set.find(static_cast<char>(byte)) != std::string_view::npos;
}

// Writes each byte but letters, digits and `marks` as "%" and two upper-case hexadecimal digits.
QByteArray PercentEscape(const QByteArray& text, std::string_view marks) {
    QByteArray escaped;
    for (const char byte : text) {
        if (IsOneOf(byte, kLettersAndDigits) || IsOneOf(byte, marks)) {
            escaped += byte;
        } else {
            escaped += '%' + QByteArray(1, byte).toHex().toUpper();
        }
    }
    return escaped;
}

std::size_t Base64Length(std::size_t size) {
    return (size + 2) / 3 * 4;
}

}  // namespace

QByteArray OAuthPercentEncode(const QByteArray& text) {
    return PercentEscape(text, "-._~");
}

QByteArray FormDecode(QByteArray text) {
    return QByteArray::fromPercentEncoding(text.replace('+', ' '));
}

QByteArray HttpFormEncode(const QByteArray& text) {
    return PercentEscape(ToByteArray(UpToZero(AsBytes(text))), "*@._-$!'() ").replace(' ', '+');
}

std::size_t Base64EncodeBuffer(ByteView data, std::span<char> output) {
    assert(output.size() > Base64Length(data.size()));
    std::size_t length = 0;
    for (std::size_t at = 0; at < data.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, data.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < count; ++i) group |= data[at + i] << (16 - 8 * i);
        for (std::size_t i = 0; i < 4; ++i)
            output[length++] = i <= count ? kBase64Digits[group >> (18 - 6 * i) & 63] : '=';
    }
    output[length] = '\0';
    return length;
}

QByteArray Base64EncodeString(const QByteArray& data) {
    std::vector<char> buffer(Base64Length(data.size()) + 1);
    Base64EncodeBuffer(AsBytes(data), buffer);
    return buffer.data();
}

}  // namespace qm
