// The encodings in which bytes travel in a signed request.
#pragma once

#include <QByteArray>
#include <span>

#include "platform/bytes.h"

namespace qm {

// RFC 5849 3.6: keeps the unreserved characters of RFC 3986, A-Z a-z 0-9 - . _ ~, and writes every other byte as "%"
// and two upper-case hexadecimal digits; text is given in UTF-8. This one form of a value is signed and sent alike.
QByteArray OAuthPercentEncode(const QByteArray& text);
// The value that a query or a form holds (RFC 5849 3.4.1.3.1), where a blank may also be written "+".
QByteArray FormDecode(QByteArray text);

// The form encoding of HTML: keeps letters, digits and *@._-$!'() and writes a blank as "+". The text ends at its first
// zero byte. No signature uses it, for its marks are not those of the standard.
QByteArray HttpFormEncode(const QByteArray& text);

// RFC 4648, without line breaks. The buffer needs room for a closing zero, which the answered length leaves out.
std::size_t Base64EncodeBuffer(ByteView data, std::span<char> output);
QByteArray Base64EncodeString(const QByteArray& data);

}  // namespace qm
