#include "document/objects/log_font.h"

#include "document/text/stored_text.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace qm {
namespace {

constexpr int kFaceNameSize = 32;  // with the terminating zero
// Of the seven text qualities this one alone asks for hard edges; the others differ in ways that Qt does not offer.
constexpr int kAliasedTextQuality = 5;

}  // namespace

void TLogFont::SetFaceName(const QString& name) {
    lfFaceName = name.left(kFaceNameSize - 1);
}

TFontStyles IELogFontToStyleFlags(const std::optional<TLogFont>& font) {
    if (!font) return {};
    TFontStyles styles;
    styles.Set(fsBold, font->lfWeight >= TLogFont::kBoldWeight);
    styles.Set(fsItalic, font->lfItalic);
    styles.Set(fsUnderline, font->lfUnderline);
    styles.Set(fsStrikeOut, font->lfStrikeOut);
    return styles;
}

void TLogFont::SetStyles(TFontStyles styles) {
    lfWeight = styles.Has(fsBold) ? kBoldWeight : kNormalWeight;
    lfItalic = styles.Has(fsItalic);
    lfUnderline = styles.Has(fsUnderline);
    lfStrikeOut = styles.Has(fsStrikeOut);
}

TLogFont TLogFont::From(const TFont& font) {
    TLogFont result;
    result.lfHeight = font.Height;
    result.lfEscapement = font.Orientation;
    result.lfOrientation = font.Orientation;
    result.lfCharSet = font.Charset;
    result.SetStyles(font.Style);
    result.SetFaceName(font.Name);
    return result;
}

TFont TLogFont::ToFont(TColor color, int textQuality) const {
    return {.Name = lfFaceName,
            .Height = lfHeight,
            .Style = IELogFontToStyleFlags(*this),
            .Color = color,
            .Charset = lfCharSet,
            .Orientation = lfEscapement % 3600,
            .Antialias = textQuality != kAliasedTextQuality};
}

Bytes TLogFont::Pack() const {
    ByteWriter out;
    for (const int value : {lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight}) out.I32(value);
    for (const bool flag : {lfItalic, lfUnderline, lfStrikeOut}) out.Bool(flag);
    for (const auto value : {lfCharSet, lfOutPrecision, lfClipPrecision, lfQuality, lfPitchAndFamily}) out.U8(value);
    out.Field(EncodeTextWithin(lfFaceName, kFaceNameSize - 1, CodePageOfCharset(lfCharSet)), kFaceNameSize);
    return out.Take();
}

TLogFont TLogFont::Unpack(ByteView stored) {
    ByteReader in(stored);
    TLogFont font;
    for (int* value : {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight}) {
        *value = in.I32();
    }
    for (bool* flag : {&font.lfItalic, &font.lfUnderline, &font.lfStrikeOut}) *flag = in.Bool();
    for (auto* value :
         {&font.lfCharSet, &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily}) {
        *value = in.U8();
    }
    font.lfFaceName = DecodeText(UpToZero(in.View(kFaceNameSize)), CodePageOfCharset(font.lfCharSet));
    return font;
}

}  // namespace qm
