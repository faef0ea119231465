// Unicode text to and from the 8-bit fields of files and clipboard blocks.
#pragma once

#include <QString>
#include <optional>

#include "platform/bytes.h"

namespace qm {

// A legacy code page by its number: 1250 to 1258, 874, 932, 936, 949, 950 ...
enum class CodePage : int { Western = 1252 };

// The code page of a font's character set; Western for the default, symbol and unknown sets.
CodePage CodePageOfCharset(int charset);

// The legacy form when the text fits it and DecodeText would give it back unchanged, else UTF-8.
Bytes EncodeText(const QString& text, CodePage page = CodePage::Western);

// UTF-8 when the field is valid as that, else the legacy form.
QString DecodeText(ByteView field, CodePage page = CodePage::Western);

// The legacy form alone. Encoding fails for a character outside the page; a byte outside it decodes as Latin-1.
std::optional<Bytes> EncodeLegacy(const QString& text, CodePage page);
QString DecodeLegacy(ByteView field, CodePage page);

// A zero-terminated or zero-padded field without its first zero and what follows.
ByteView UpToZero(ByteView field);

}  // namespace qm
