#include "platform/text_encoding.h"

#include <iconv.h>

#include <QStringDecoder>
#include <cerrno>
#include <string>

#include "platform/scoped.h"

namespace qm {
namespace {

struct CharsetPage {
    int Charset;
    int Page;
};

constexpr CharsetPage kCharsetPages[] = {
    {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950}, {161, 1253}, {162, 1254}, {163, 1258},
    {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}, {255, 437},
};

constexpr const char* kUnicode = "UTF-16LE";

std::string IconvName(CodePage page) {
    return "CP" + std::to_string(static_cast<int>(page));
}

struct Converted {
    Bytes Output;
    std::size_t Consumed = 0;
};

// Converts up to the first character that the source does not define or the target lacks.
Converted Convert(ByteView input, const std::string& from, const std::string& to) {
    const iconv_t converter = iconv_open(to.c_str(), from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};  // NOLINT(performance-no-int-to-ptr): iconv's failure
    const ScopeExit close([converter] { iconv_close(converter); });

    Bytes output(input.size() * 4);
    char* in = const_cast<char*>(AsChars(input).data());
    char* out = reinterpret_cast<char*>(output.data());
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv(converter, nullptr, nullptr, &out, &outLeft);  // pages with combining marks hold a character back
    output.resize(output.size() - outLeft);
    return {std::move(output), input.size() - inLeft};
}

bool IsAscii(ByteView bytes) {
    return std::ranges::all_of(bytes, [](std::uint8_t byte) { return byte < 0x80; });
}

}  // namespace

CodePage CodePageOfCharset(int charset) {
    const auto* entry = std::ranges::find(kCharsetPages, charset, &CharsetPage::Charset);
    return entry == std::end(kCharsetPages) ? CodePage::Western : CodePage{entry->Page};
}

std::optional<Bytes> EncodeLegacy(const QString& text, CodePage page) {
    const ByteView units(reinterpret_cast<const std::uint8_t*>(text.utf16()), text.size() * 2);
    Converted converted = Convert(units, kUnicode, IconvName(page));
    if (converted.Consumed != units.size()) return std::nullopt;
    return std::move(converted.Output);
}

QString DecodeLegacy(ByteView field, CodePage page) {
    // Short slices keep the cost linear in a field that is full of undefined bytes.
    constexpr std::size_t kSlice = 1024;
    QString text;
    while (!field.empty()) {
        const auto [units, consumed] = Convert(field.first(std::min(field.size(), kSlice)), IconvName(page), kUnicode);
        for (std::size_t i = 0; i < units.size(); i += 2) text += QChar(Load<std::uint16_t>(&units[i]));
        if (consumed == 0) text += QChar(field.front());
        field = field.subspan(std::max<std::size_t>(consumed, 1));
    }
    return text;
}

Bytes EncodeText(const QString& text, CodePage page) {
    Bytes utf8 = ToBytes(AsBytes(text.toUtf8()));
    if (IsAscii(utf8)) return utf8;
    std::optional<Bytes> legacy = EncodeLegacy(text, page);
    return legacy && DecodeText(*legacy, page) == text ? std::move(*legacy) : std::move(utf8);
}

QString DecodeText(ByteView field, CodePage page) {
    using Flag = QStringConverter::Flag;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flags(Flag::Stateless) | Flag::ConvertInitialBom);
    const QString text = decoder(QByteArrayView(field.data(), std::ssize(field)));
    return decoder.hasError() ? DecodeLegacy(field, page) : text;
}

ByteView UpToZero(ByteView field) {
    return {field.begin(), std::ranges::find(field, 0)};
}

}  // namespace qm
