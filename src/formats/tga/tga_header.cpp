#include "formats/tga/tga_header.h"

#include <algorithm>

#include "platform/arithmetic.h"
#include "platform/text_encoding.h"

namespace qm::tga {
namespace {

using namespace std::string_view_literals;

constexpr std::uint8_t kCompressedType = 8;  // added to the kind
constexpr std::uint8_t kRightToLeft = 0x10;
constexpr std::uint8_t kTopDown = 0x20;
constexpr std::array kDepths{1, 4, 8, 16, 24, 32};
constexpr std::size_t kIdFieldLimit = 255;

constexpr int kFooterSize = 26;
constexpr std::string_view kSignature = "TRUEVISION-XFILE.\0"sv;

constexpr int kExtensionSize = 495;
constexpr int kNameSize = 41;
constexpr int kCommentsSize = 324;
constexpr int kJobTimeAndSoftwareSize = 50;
constexpr int kTableOffsetsSize = 12;
constexpr std::uint8_t kUsefulAlpha = 3;  // as the attributes type
constexpr int kLastYear = 2499;

// Shortened by whole characters until it fits the field with its closing zero.
Bytes TerminatedText(QString text, std::size_t fieldSize) {
    text.truncate(fieldSize - 1);
    while (EncodeText(text).size() >= fieldSize || (!text.isEmpty() && text.back().isHighSurrogate())) text.chop(1);
    Bytes field = EncodeText(text);
    field.push_back(0);
    return field;
}

QString ReadName(ByteReader& in) {
    return DecodeText(UpToZero(in.View(kNameSize)));
}

void ReadDate(ByteReader& in, QDateTime& result) {
    std::array<int, 6> fields;
    std::ranges::generate(fields, [&] { return in.U16(); });
    const auto [month, day, year, hour, minute, second] = fields;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (date.isValid() && time.isValid() && year <= kLastYear) result = QDateTime(date, time);
}

void WriteDate(ByteWriter& out, const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
    for (const int field : {date.month(), date.day(), date.year(), time.hour(), time.minute(), time.second()}) {
        out.U16(std::max(field, 0));
    }
}

void ReadRatio(ByteReader& in, double& result) {
    const int numerator = in.U16();
    const int denominator = in.U16();
    if (numerator != 0 && denominator != 0) result = static_cast<double>(numerator) / denominator;
}

// With four decimals, or as many as the numerator has room for.
void WriteRatio(ByteWriter& out, double value) {
    int denominator = 10000;
    while (denominator > 1 && Trunc(value * denominator) > 0xFFFF) denominator /= 10;
    out.U16(std::clamp(Trunc(value * denominator), 0, 0xFFFF));
    out.U16(denominator);
}

bool SeekExtensionArea(ByteReader& in) {
    if (in.Size() < kFooterSize) return false;
    in.Seek(in.Size() - kFooterSize);
    const std::int64_t offset = in.U32();
    in.Skip(4);  // the developer directory's offset
    if (!in.Accept(kSignature) || offset == 0 || offset + kExtensionSize > in.Size()) return false;
    in.Seek(offset);
    return true;
}

}  // namespace

Header TgaReadHeader(ByteReader& in) {
    Header header;
    header.IdLength = in.U8();
    header.ColorMapType = in.U8();
    const std::uint8_t type = in.U8();
    header.Kind = static_cast<ImageKind>(type & ~kCompressedType);
    header.IsCompressed = type & kCompressedType;
    header.FirstColor = in.U16();
    header.ColorCount = in.U16();
    header.ColorBits = in.U8();
    header.Origin = QPoint{in.U16(), in.U16()};
    header.Size = QSize{in.U16(), in.U16()};
    header.Depth = in.U8();
    const std::uint8_t descriptor = in.U8();
    header.IsTopDown = descriptor & kTopDown;
    header.IsRightToLeft = descriptor & kRightToLeft;

    const bool isKnownKind = header.Kind >= ImageKind::ColorMapped && header.Kind <= ImageKind::Gray;
    if (!isKnownKind || std::ranges::count(kDepths, header.Depth) == 0 || header.Size.isEmpty()) {
        throw ForeignInput("Not a Targa file");
    }
    return header;
}

void TgaWriteHeader(ByteWriter& out, const Header& header, const QString& imageId) {
    const Bytes id = TerminatedText(imageId, kIdFieldLimit);
    out.U8(id.size());
    out.U8(header.ColorMapType);
    out.U8(static_cast<int>(header.Kind) + (header.IsCompressed ? kCompressedType : 0));
    out.U16(header.FirstColor);
    out.U16(header.ColorCount);
    out.U8(header.ColorBits);
    out.U16(header.Origin.x());
    out.U16(header.Origin.y());
    out.U16(header.Size.width());
    out.U16(header.Size.height());
    out.U8(header.Depth);
    const int alphaBits = header.Depth == 32 ? 8 : 0;
    out.U8((header.IsTopDown ? kTopDown : 0) | (header.IsRightToLeft ? kRightToLeft : 0) | alphaBits);
    out.Write(id);
}

void TgaReadExtensionArea(ByteReader& in, TgaParams& params) {
    const TgaParams defaults;
    params.TGAAuthor = defaults.TGAAuthor;
    params.TGADate = defaults.TGADate;
    params.TGAJobName = defaults.TGAJobName;
    params.TGABackground = defaults.TGABackground;
    params.TGAAspectRatio = defaults.TGAAspectRatio;
    params.TGAGamma = defaults.TGAGamma;
    if (!SeekExtensionArea(in)) return;

    in.Skip(2);  // the area's size
    params.TGAAuthor = ReadName(in);
    in.Skip(kCommentsSize);
    ReadDate(in, params.TGADate);
    params.TGAJobName = ReadName(in);
    in.Skip(kJobTimeAndSoftwareSize);
    const ByteView key = in.View(4);
    params.TGABackground = {key[3], key[2], key[1]};
    ReadRatio(in, params.TGAAspectRatio);
    ReadRatio(in, params.TGAGamma);
}

void TgaWriteExtensionArea(ByteWriter& out, const TgaParams& params, bool hasAlpha) {
    out.U16(kExtensionSize);
    out.Field(TerminatedText(params.TGAAuthor, kNameSize), kNameSize);
    out.Zeros(kCommentsSize);
    WriteDate(out, params.TGADate);
    out.Field(TerminatedText(params.TGAJobName, kNameSize), kNameSize);
    out.Zeros(kJobTimeAndSoftwareSize);
    const TRGB key = params.TGABackground;
    out.Write(std::array<std::uint8_t, 4>{0, key.R, key.G, key.B});
    WriteRatio(out, params.TGAAspectRatio);
    WriteRatio(out, params.TGAGamma);
    out.Zeros(kTableOffsetsSize);
    out.U8(hasAlpha ? kUsefulAlpha : 0);
}

void TgaWriteFooter(ByteWriter& out, std::uint32_t extensionOffset) {
    out.U32(extensionOffset);
    out.U32(0);
    out.Text(kSignature);
}

}  // namespace qm::tga
