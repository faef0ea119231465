#include "document/text/stored_text.h"

#include <algorithm>

#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace qm {
namespace {

constexpr std::size_t kMaxNameLength = 255;

// Calls visit(position, units, bytes) for each character of `text`, whose encoded form is `encoded`.
void ForEachCharacter(const QString& text, ByteView encoded, CodePage page, auto visit) {
    const bool singleBytes = std::ssize(encoded) == text.size();
    const bool utf8 = std::ranges::equal(AsBytes(text.toUtf8()), encoded);
    const auto byteCount = [&](const QString& character) -> std::size_t {
        if (singleBytes) return character.size();
        if (utf8) return character.toUtf8().size();
        const auto legacy = EncodeLegacy(character, page);
        return legacy ? legacy->size() : 1;
    };
    for (int position = 0; position < text.size();) {
        const int units = text[position].isHighSurrogate() && position + 1 < text.size() ? 2 : 1;
        visit(position, units, byteCount(text.mid(position, units)));
        position += units;
    }
}

}  // namespace

StoredText StoredText::From(const FormattedText& text, CodePage page) {
    StoredText stored{EncodeText(text.Text(), page), {}, text.Formats()};
    if (!text.HasFormats()) return stored;
    ForEachCharacter(text.Text(), stored.Text, page, [&](int position, int, std::size_t bytes) {
        stored.CharFormats.insert(stored.CharFormats.end(), bytes, text.CharFormats()[position]);
    });
    stored.CharFormats.resize(stored.Text.size());
    return stored;
}

FormattedText StoredText::Decode(CodePage page) const {
    const QString text = DecodeText(Text, page);
    if (CharFormats.empty()) return FormattedText(text);
    std::vector<int> indexes;
    std::size_t offset = 0;
    ForEachCharacter(text, Text, page, [&](int, int units, std::size_t bytes) {
        indexes.insert(indexes.end(), units, CharFormats[std::min(offset, CharFormats.size() - 1)]);
        offset += bytes;
    });
    return {text, std::move(indexes), Formats};
}

Bytes EncodeTextWithin(QString text, std::size_t limit, CodePage page) {
    text.truncate(static_cast<qsizetype>(limit));
    for (;; text.chop(1)) {
        if (!text.isEmpty() && text.back().isHighSurrogate()) continue;
        if (Bytes encoded = EncodeText(text, page); encoded.size() <= limit) return encoded;
    }
}

Bytes PackCharFormat(const TIEVCharFormat& format) {
    const Bytes name = EncodeTextWithin(format.FontName, kMaxNameLength);
    ByteWriter out;
    out.I32(0);  // the reference count, which readers work out for themselves
    out.U8(static_cast<std::uint8_t>(name.size()));
    out.Field(name, kMaxNameLength);
    out.I32(format.FontHeight);
    out.U8(static_cast<std::uint8_t>(format.FontStyle.Bits()));
    out.Align(4);
    out.I32(format.FontColor);
    out.I32(format.BackColor);
    out.U8(format.BackStyle);
    out.U8(format.Align);
    out.Align(4);
    return out.Take();
}

TIEVCharFormat UnpackCharFormat(ByteView record) {
    ByteReader in(record);
    TIEVCharFormat format;
    in.Skip(4);
    const std::size_t nameLength = in.U8();
    format.FontName = DecodeText(in.View(kMaxNameLength).first(nameLength));
    format.FontHeight = in.I32();
    format.FontStyle = TFontStyles::FromBits(in.U8());
    in.Skip(3);
    format.FontColor = in.I32();
    format.BackColor = in.I32();
    format.BackStyle = in.Get<TBrushStyle>();
    format.Align = in.Get<TIEAlignment>();
    return format;
}

Bytes PackMemoClipboardBlock(const FormattedText& text) {
    const auto stored = StoredText::From(text, CodePage::Western);
    ByteWriter out;
    out.Write(stored.Text);
    out.U8(0);
    for (const int index : stored.CharFormats) out.Write(PackCharFormat(stored.Formats[index]));
    return out.Take();
}

FormattedText UnpackMemoClipboardBlock(ByteView block) {
    StoredText stored{ToBytes(UpToZero(block)), {}, {}};
    const std::size_t length = stored.Text.size();
    if (block.size() > length + length * kCharFormatSize) {
        for (std::size_t i = 0; i < length; ++i) {
            const auto format = UnpackCharFormat(block.subspan(length + 1 + i * kCharFormatSize, kCharFormatSize));
            if (stored.Formats.empty() || stored.Formats.back() != format) stored.Formats.push_back(format);
            stored.CharFormats.push_back(static_cast<int>(stored.Formats.size()) - 1);
        }
    }
    return stored.Decode(CodePage::Western);
}

}  // namespace qm
