#include "metadata/tiff/directory.h"

#include <algorithm>

#include "imagecore/encoding/powers.h"
#include "platform/arithmetic.h"
#include "platform/io/byte_writer.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

constexpr std::size_t kInlineSize = 4;

bool IsRational(TiffType type) {
    return type == TiffType::Rational || type == TiffType::SRational;
}

ByteView ValueOf(const TTiffDirectory& directory, int tag) {
    const TiffEntry* entry = directory.Find(tag);
    return entry ? ByteView(entry->Value) : ByteView();
}

}  // namespace

const TiffEntry* TTiffDirectory::Find(int tag) const {
    const auto found = std::ranges::find(Entries, tag, &TiffEntry::Tag);
    return found == Entries.end() ? nullptr : &*found;
}

void TTiffDirectory::Set(TiffEntry entry) {
    Remove(entry.Tag);
    Entries.push_back(std::move(entry));
}

void TTiffDirectory::Remove(int tag) {
    std::erase_if(Entries, [tag](const TiffEntry& entry) { return entry.Tag == tag; });
}

void TiffConvertByteOrder(ByteSpan values, TiffType type, ByteOrder order) {
    const std::size_t wordSize = IsRational(type) ? 4 : TiffTypeSize(type);
    if (order == ByteOrder::Little || wordSize == 1) return;
    for (; values.size() >= wordSize; values = values.subspan(wordSize)) std::ranges::reverse(values.first(wordSize));
}

void TiffSortEntries(TTiffDirectory& directory) {
    std::ranges::stable_sort(directory.Entries, {}, &TiffEntry::Tag);
    for (TiffEntry& entry : directory.Entries) std::ranges::for_each(entry.Directories, TiffSortEntries);
}

int TiffFindTag(const TTiffDirectory& directory, int tag) {
    const TiffEntry* entry = directory.Find(tag);
    return entry ? static_cast<int>(entry - directory.Entries.data()) : -1;
}

int TiffEntryValueAt(const TiffEntry& entry, std::size_t index, int fallback) {
    using enum TiffType;
    if (index >= entry.Count()) return fallback;
    const std::uint8_t* value = &entry.Value[index * TiffTypeSize(entry.Type)];
    switch (entry.Type) {
        case Byte:
        case Ascii:
        case Undefined: return *value;
        case SByte: return Load<std::int8_t>(value);
        case Short:
        case SShort: return Load<std::uint16_t>(value);
        case Long:
        case SLong:
        case Ifd: return Load<std::int32_t>(value);
        default: return fallback;
    }
}

int TiffGetTagInteger(const TTiffDirectory& directory, int tag, int fallback) {
    return TiffGetTagIntegerAt(directory, tag, 0, fallback);
}

int TiffGetTagIntegerAt(const TTiffDirectory& directory, int tag, std::size_t index, int fallback) {
    const TiffEntry* entry = directory.Find(tag);
    return entry ? TiffEntryValueAt(*entry, index, fallback) : fallback;
}

std::vector<std::uint32_t> TiffReadTagArray(const TTiffDirectory& directory, int tag) {
    const TiffEntry* entry = directory.Find(tag);
    std::vector<std::uint32_t> values(entry ? entry->Count() : 0);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = TiffEntryValueAt(*entry, i);
    return values;
}

double TiffGetTagRational(const TTiffDirectory& directory, int tag, double fallback) {
    return TiffGetTagRationalAt(directory, tag, 0, fallback);
}

double TiffGetTagRationalAt(const TTiffDirectory& directory, int tag, std::size_t index, double fallback) {
    const TiffEntry* entry = directory.Find(tag);
    if (!entry || index >= entry->Count()) return fallback;
    const std::uint8_t* value = &entry->Value[index * TiffTypeSize(entry->Type)];
    if (entry->Type == TiffType::Float) return Load<float>(value);
    if (entry->Type == TiffType::Double) return Load<double>(value);
    if (!IsRational(entry->Type)) return TiffEntryValueAt(*entry, index);
    const double denominator = Load<std::int32_t>(value + 4);
    return Load<std::int32_t>(value) / (denominator == 0 ? 1 : denominator);
}

Bytes TiffReadTagData(const TTiffDirectory& directory, int tag) {
    const TiffEntry* entry = directory.Find(tag);
    if (!entry) return {};
    Bytes data = entry->Value;
    TiffConvertByteOrder(data, entry->Type, directory.Order);
    return data;
}

QString TiffGetTagString(const TTiffDirectory& directory, int tag) {
    const ByteView text = ValueOf(directory, tag);
    return text.size() > kTiffLongestText ? QString() : DecodeText(UpToZero(text));
}

QString TiffGetInlineString(const TTiffDirectory& directory, int tag) {
    const std::string_view text = AsChars(ValueOf(directory, tag)).substr(0, kInlineSize);
    return QString::fromLatin1(text.data(), std::ssize(text));
}

QString TiffGetTagWideString(const TTiffDirectory& directory, int tag) {
    return DecodeUtf16(ValueOf(directory, tag));
}

QString DecodeUtf16(ByteView text) {
    QString result;
    for (; text.size() >= 2 && Load<char16_t>(text.data()) != 0; text = text.subspan(2)) {
        result.append(QChar(Load<char16_t>(text.data())));
    }
    return result;
}

Bytes EncodeUtf16(const QString& text) {
    ByteWriter out;
    for (const QChar unit : text) out.U16(unit.unicode());
    out.U16(0);
    return out.Take();
}

void TiffAddIntegerTag(TTiffDirectory& directory, int tag, TiffType type, std::span<const std::uint32_t> values) {
    ByteWriter out;
    for (const std::uint32_t value : values) {
        out.Field(std::bit_cast<std::array<std::uint8_t, 4>>(value), TiffTypeSize(type));
    }
    directory.Set({tag, type, out.Take()});
}

void TiffAddIntegerTag(TTiffDirectory& directory, int tag, TiffType type, std::uint32_t value) {
    TiffAddIntegerTag(directory, tag, type, std::span(&value, 1));
}

void TiffAddShortTag(TTiffDirectory& directory, int tag, int value) {
    TiffAddIntegerTag(directory, tag, TiffType::Short, value);
}

void TiffAddLongTag(TTiffDirectory& directory, int tag, std::uint32_t value) {
    TiffAddIntegerTag(directory, tag, TiffType::Long, value);
}

void TiffAddShortArrayTag(TTiffDirectory& directory, int tag, const std::vector<std::uint32_t>& values) {
    TiffAddIntegerTag(directory, tag, TiffType::Short, values);
}

void TiffAddLongArrayTag(TTiffDirectory& directory, int tag, const std::vector<std::uint32_t>& values) {
    TiffAddIntegerTag(directory, tag, TiffType::Long, values);
}

void TiffAddRationalTag(TTiffDirectory& directory, int tag, double value, TiffType type) {
    TiffAddRationalArrayTag(directory, tag, std::span(&value, 1), type);
}

void TiffAddRationalArrayTag(TTiffDirectory& directory, int tag, std::span<const double> values, TiffType type) {
    constexpr double kTolerance = 5e-9;
    ByteWriter out;
    for (const double value : values) {
        const Fraction fraction = IEFloatToRational(value, kTolerance);
        out.I32(fraction.Numerator);
        out.I32(fraction.Denominator);
    }
    directory.Set({tag, type, out.Take()});
}

void TiffAddAsciiTag(TTiffDirectory& directory, int tag, const QString& text, ByteView held) {
    if (text.isEmpty()) return;
    Bytes value = !held.empty() && DecodeText(held) == text ? ToBytes(held) : EncodeText(text);
    value.push_back(0);
    directory.Set({tag, TiffType::Ascii, std::move(value)});
}

void TiffAddAsciiInlineTag(TTiffDirectory& directory, int tag, const QString& text) {
    directory.Set({tag, TiffType::Ascii, ToBytes(AsBytes(text.left(kInlineSize).toLatin1()))});
}

void TiffAddUnicodeTag(TTiffDirectory& directory, int tag, const QString& text) {
    if (!text.isEmpty()) directory.Set({tag, TiffType::Byte, EncodeUtf16(text)});
}

void TiffAddBlockTag(TTiffDirectory& directory, int tag, TiffType type, Bytes block) {
    if (block.empty()) return;
    const std::size_t size = TiffTypeSize(type);
    block.resize(CeilDiv(block.size(), size) * size);
    directory.Set({tag, type, std::move(block)});
}

void TiffAddDirectoryTag(TTiffDirectory& directory, int tag, TTiffDirectory subDirectory) {
    TiffEntry entry{tag, TiffType::Long};
    entry.Directories.push_back(std::move(subDirectory));
    directory.Set(std::move(entry));
}

}  // namespace qm
