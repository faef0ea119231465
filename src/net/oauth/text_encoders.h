// The encodings in which bytes travel in a signed request.
#pragma once

#include <QByteArray>
#include <span>

#include "platform/bytes.h"

namespace qm {

// Writes each byte that `needsEscape` picks as "%" and two upper-case hexadecimal digits.
QByteArray PercentEscape(const QByteArray& text, bool (*needsEscape)(std::uint8_t));

// Neither is the encoding of RFC 5849, but they are what the photo service checks signatures with.
// Keeps letters, digits and *@._-$!'() and writes a blank as "+". The text ends at its first zero byte.
QByteArray HttpFormEncode(const QByteArray& text);
// Escapes only the blank, *#%<> and the bytes above 127.
QByteArray OAuthPercentEncode(const QByteArray& text);

// RFC 4648, without line breaks. The buffer needs room for a closing zero, which the answered length leaves out.
std::size_t Base64EncodeBuffer(ByteView data, std::span<char> output);
QByteArray Base64EncodeString(const QByteArray& data);

}  // namespace qm
