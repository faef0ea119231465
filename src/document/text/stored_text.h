// Formatted text as streams and the clipboard hold it: 8-bit characters and 280-byte format records.
#pragma once

#include <vector>

#include "document/text/formatted_text.h"
#include "platform/bytes.h"
#include "platform/text_encoding.h"

namespace qm {

inline constexpr int kCharFormatSize = 280;
inline constexpr char kMemoClipboardFormat[] = "LUMIVEX TEXTMEMO";

struct StoredText {
    Bytes Text;
    std::vector<int> CharFormats;  // one for each byte; empty for text without formats
    std::vector<TIEVCharFormat> Formats;

    static StoredText From(const FormattedText& text, CodePage page);
    FormattedText Decode(CodePage page) const;
};

// The longest start of `text` that can be encoded in `limit` bytes.
Bytes EncodeTextWithin(QString text, std::size_t limit, CodePage page = CodePage::Western);

Bytes PackCharFormat(const TIEVCharFormat& format);
// Throws TruncatedInput.
TIEVCharFormat UnpackCharFormat(ByteView record);

// The text, a zero, and the format record of each byte. The text must have formats.
Bytes PackMemoClipboardBlock(const FormattedText& text);
// A block that is too short for its formats gives text without any.
FormattedText UnpackMemoClipboardBlock(ByteView block);

}  // namespace qm
