#include "imageio/metafile/drawing_objects.h"

#include <string_view>

#include "platform/text_encoding.h"

namespace qm::metafile {
namespace {

template <typename T, std::size_t Size>
T EntryOrFirst(const T (&table)[Size], std::uint32_t index) {
    return table[index < Size ? index : 0];
}

QChar SymbolToUnicode(QChar symbol) {
    static constexpr std::pair<char16_t, std::u16string_view> kRuns[] = {
        {u'"', u"∀#∃%&∋()∗+,−"},
        {u'@', u"≅ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ[∴]⊥_‾αβχδεφγηιϕκλμνοπθρστυϖωξψζ"},
        {0xA1, u"ϒ′≤⁄∞ƒ♣♦♥♠↔←↑→↓°±″≥×∝∂•÷≠≡≈…⏐⎯↵ℵℑℜ℘⊗⊕∅∩∪⊃⊇⊄⊂⊆∈∉"},
        {0xD0, u"∠∇®©™∏√⋅¬∧∨⇔⇐⇑⇒⇓◊⟨®©™∑⎛⎜⎝⎡⎢⎣⎧⎨⎩⎪ ⟩∫⌠⎮⌡⎞⎟⎠⎤⎥⎦⎫⎬⎭"},
    };
    constexpr int kPrivateRow = 0xF0;  // where 16-bit text keeps a symbol font's characters
    const char16_t code = symbol.row() == kPrivateRow ? symbol.cell() : symbol.unicode();
    for (const auto& [first, run] : kRuns) {
        if (code >= first && code - first < std::ssize(run)) return run[code - first];
    }
    return code;
}

}  // namespace

QPen Pen::ToQPen(const QColor& color, double pixelWidth) const {
    constexpr Qt::PenCapStyle kCaps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    constexpr Qt::PenJoinStyle kJoins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::SvgMiterJoin};
    static const QList<qreal> kThinDashes[] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    static const QList<qreal> kWideDashes[] = {{}, {3, 2}, {1, 2}, {3, 2, 1, 2}, {3, 2, 1, 2, 1, 2}};
    if (LineStyle() == kNull) return Qt::NoPen;

    // A thin line with a flat end leaves out its last pixel, as it should.
    const bool isThin = pixelWidth < 1.5;
    QPen pen(color, isThin ? 0 : pixelWidth, Qt::SolidLine,
             isThin ? Qt::FlatCap : EntryOrFirst(kCaps, Style >> 8 & 0xF), EntryOrFirst(kJoins, Style >> 12 & 0xF));
    // Only a geometric pen can be both wide and dashed.
    if (isThin || Style & kGeometric) {
        pen.setDashPattern(Dashes.isEmpty() ? EntryOrFirst(isThin ? kThinDashes : kWideDashes, LineStyle()) : Dashes);
    }
    return pen;
}

Brush Brush::From(std::uint32_t style, ColorRef color, std::uint32_t hatch) {
    constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                           Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return {EntryOrFirst({Qt::SolidPattern, Qt::NoBrush, EntryOrFirst(kHatches, hatch)}, style), color};
}

template <typename Number>
Font Font::Read(ByteReader& in) {
    constexpr int kSemiBold = 600;
    Font font;
    font.Face.Height = in.Get<Number>();
    font.Width = in.Get<Number>();
    font.Face.Orientation = in.Get<Number>();
    in.Skip(sizeof(Number));  // the angle of single characters
    font.Face.Style.Set(fsBold, in.Get<Number>() >= kSemiBold);
    for (const TFontStyle style : {fsItalic, fsUnderline, fsStrikeOut}) font.Face.Style.Set(style, in.Bool());
    font.Face.Charset = in.U8();
    in.Skip(4);  // precisions, quality and family
    return font;
}
template Font Font::Read<std::int16_t>(ByteReader&);
template Font Font::Read<std::int32_t>(ByteReader&);

QString Font::Decode(ByteView text) const {
    if (IsSymbol()) return QString::fromLatin1(ToByteArray(text));
    return DecodeLegacy(text, CodePageOfCharset(Face.Charset));
}

QString Font::ToUnicode(QString text) const {
    if (IsSymbol()) std::ranges::transform(text, text.begin(), SymbolToUnicode);
    return text;
}

Palette ReadPalette(ByteReader& in) {
    in.Skip(2);  // version
    Palette palette;
    for (int count = in.U16(); count > 0; --count) palette.push_back(in.U32() & kWhite);
    return palette;
}

DrawingObject StockObject(std::uint32_t number) {
    switch (number) {
        case 0: return Brush{.Color = kWhite};
        case 1: return Brush{.Color = 0xC0C0C0};
        case 2: return Brush{.Color = 0x808080};
        case 3: return Brush{.Color = 0x404040};
        case 4: return Brush{.Color = kBlack};
        case 5: return Brush{.Style = Qt::NoBrush};
        case 6: return Pen{.Color = kWhite};
        case 7: return Pen{.Color = kBlack};
        case 8: return Pen{.Style = Pen::kNull};
        case 10:
        case 11:
        case 16: return Font{{.Name = "Courier New", .Height = 0}};
        case 12:
        case 13:
        case 14:
        case 17: return Font{};
        case 15: return Palette{};
        default: return {};
    }
}

}  // namespace qm::metafile
