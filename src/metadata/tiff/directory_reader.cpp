#include "metadata/tiff/directory_reader.h"

#include <algorithm>
#include <unordered_set>

namespace qm {
namespace {

const QString kDirectoryName = QStringLiteral("The values of a TIFF directory");

}  // namespace

std::optional<TiffHeader> TiffHeader::Parse(ByteView data) {
    if (data.size() < tiff::kHeaderSize || !(StartsWith(data, "II") || StartsWith(data, "MM"))) return std::nullopt;
    const ByteOrder order = data[0] == 'I' ? ByteOrder::Little : ByteOrder::Big;
    return TiffHeader{order, Load<std::uint16_t>(&data[2], order), Load<std::uint32_t>(&data[4], order)};
}

TiffDirectoryReader::TiffDirectoryReader(ByteReader& in, std::int64_t base)
    : in_(in), base_(base), allowance_(8 * in.Size() + (4 << 20)) {}

TiffHeader TiffDirectoryReader::ReadHeader() {
    const std::optional<TiffHeader> header = TiffHeader::Parse(in_.Peek(tiff::kHeaderSize));
    if (!header) throw CorruptInput("No TIFF header");
    in_.Order = header->Order;
    return *header;
}

std::vector<TiffDirectoryPlace> TiffDirectoryReader::ReadChain(std::uint32_t first) {
    std::vector<TiffDirectoryPlace> chain;
    std::unordered_set<std::uint32_t> visited;
    for (std::uint32_t offset = first; offset >= tiff::kHeaderSize && Contains(offset, 2);) {
        in_.Seek(base_ + offset);
        const int entriesSize = in_.U16() * tiff::kEntrySize;
        if (entriesSize == 0 || entriesSize > in_.Remaining() || !visited.insert(offset).second) break;
        in_.Skip(entriesSize);
        chain.push_back({offset});
        if (in_.Remaining() < 4) break;
        chain.back().LinkOffset = in_.Position() - base_;
        offset = in_.U32();
    }
    return chain;
}

Bytes TiffDirectoryReader::ReadEntries(std::uint32_t offset) {
    in_.Seek(base_ + offset);
    const int entriesSize = in_.U16() * tiff::kEntrySize;
    in_.Require(entriesSize);
    return ReadPiece(std::int64_t{offset} + 2, entriesSize);
}

TTiffDirectory TiffDirectoryReader::ReadDirectory(std::uint32_t offset, std::size_t maxValueSize) {
    const Bytes entries = ReadEntries(offset);
    TTiffDirectory directory{.Order = in_.Order};
    const std::vector<EntryPlace> places = ReadEntryPlaces(entries);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const ByteView raw = ByteView(entries).subspan(i * tiff::kEntrySize, tiff::kEntrySize);
        directory.Entries.push_back(ReadEntry(raw, places[i].Size <= maxValueSize));
    }
    return directory;
}

std::optional<TTiffDirectory> TiffDirectoryReader::TryReadDirectory(std::uint32_t offset) {
    try {
        return offset == 0 ? std::nullopt : std::optional(ReadDirectory(offset));
    } catch (const TruncatedInput&) {
        return std::nullopt;
    }
}

TiffDirectoryOfLoad TiffDirectoryReader::ReadDirectoryOfLoad(std::uint32_t offset, std::span<const int> blocks) {
    const Bytes entries = ReadEntries(offset);
    const std::vector<EntryPlace> places = ReadEntryPlaces(entries);
    const auto readsValue = [&](std::size_t index) {
        const ByteView raw = ByteView(entries).subspan(index * tiff::kEntrySize, tiff::kEntrySize);
        const int tag = Load<std::uint16_t>(raw.data(), in_.Order);
        const auto type = static_cast<TiffType>(Load<std::uint16_t>(raw.data() + 2, in_.Order));
        const std::size_t size = places[index].Size;
        return std::ranges::find(blocks, tag) == blocks.end() && (type != TiffType::Ascii || size <= kTiffLongestText);
    };
    double bytes = static_cast<double>(places.size() * sizeof(TiffEntry));
    for (std::size_t i = 0; i < places.size(); ++i) {
        const EntryPlace& place = places[i];
        if (place.Size > 4 && readsValue(i) && Contains(place.Offset, static_cast<std::int64_t>(place.Size))) {
            bytes += static_cast<double>(place.Size);
        }
    }
    TiffDirectoryOfLoad result{.Directory{.Order = in_.Order},
                               .Values = LoadBudget::Current().Take(LoadPart::Metadata, bytes, kDirectoryName)};
    for (std::size_t i = 0; i < places.size(); ++i) {
        const ByteView raw = ByteView(entries).subspan(i * tiff::kEntrySize, tiff::kEntrySize);
        result.Directory.Entries.push_back(ReadEntry(raw, readsValue(i)));
    }
    return result;
}

std::optional<TiffDirectoryOfLoad> TiffDirectoryReader::TryReadDirectoryOfLoad(std::uint32_t offset,
                                                                               std::span<const int> blocks) {
    try {
        return offset == 0 ? std::nullopt : std::optional(ReadDirectoryOfLoad(offset, blocks));
    } catch (const TruncatedInput&) {
        return std::nullopt;
    }
}

std::shared_ptr<const Bytes> TiffDirectoryReader::ReadBlock(const TiffEntry& entry, const QString& what) {
    if (entry.Length == 0) {  // it lay in the entry, or outside the input
        auto bytes = std::make_shared<Bytes>(entry.Value);
        TiffConvertByteOrder(*bytes, entry.Type, in_.Order);
        return bytes;
    }
    std::weak_ptr<const Bytes>& shared = blocks_[{entry.Offset, entry.Length}];
    if (std::shared_ptr<const Bytes> held = shared.lock()) return held;

    struct Held {
        LoadBudget::Share Share;
        Bytes Value;
    };
    auto held = std::make_shared<Held>();
    held->Share = LoadBudget::Current().Take(LoadPart::Metadata, entry.Length, what);
    held->Value = ReadPiece(entry.Offset, entry.Length);
    std::shared_ptr<const Bytes> block(held, &held->Value);
    shared = block;
    return block;
}

std::vector<TiffDirectoryReader::EntryPlace> TiffDirectoryReader::ReadEntryPlaces(ByteView entries) const {
    std::vector<EntryPlace> places;
    for (ByteView rest = entries; rest.size() >= tiff::kEntrySize; rest = rest.subspan(tiff::kEntrySize)) {
        ByteReader fields(rest.first(tiff::kEntrySize), in_.Order);
        fields.Skip(2);
        const auto type = fields.Get<TiffType>();
        const std::size_t size = std::size_t{fields.U32()} * TiffTypeSize(type);
        places.push_back({size, fields.U32()});
    }
    return places;
}

TiffEntry TiffDirectoryReader::ReadEntry(ByteView raw, bool readsValue) {
    ByteReader fields(raw, in_.Order);
    TiffEntry entry{fields.U16(), fields.Get<TiffType>()};
    const std::size_t size = std::size_t{fields.U32()} * TiffTypeSize(entry.Type);
    if (size <= 4) {
        entry.Value = fields.ReadBytes(size);
    } else {
        entry.Offset = fields.U32();
        const bool isInInput = Contains(entry.Offset, static_cast<std::int64_t>(size));
        if (readsValue && isInInput) {
            entry.Value = ReadPiece(entry.Offset, static_cast<std::int64_t>(size));
        } else if (isInInput) {
            entry.Length = static_cast<std::uint32_t>(size);
        }
    }
    TiffConvertByteOrder(entry.Value, entry.Type, in_.Order);
    return entry;
}

ByteView TiffDirectoryReader::Peek(std::int64_t offset, std::int64_t count) {
    if (!Contains(offset, 0)) return {};
    in_.Seek(base_ + offset);
    const ByteView bytes = in_.Peek(count);
    Charge(std::ssize(bytes) / 32);  // a look costs only time, and sound files share their blank tiles
    return bytes;
}

// Read rather than looked at, so that the reader's window does not grow to the size of a large value.
Bytes TiffDirectoryReader::ReadPiece(std::int64_t offset, std::int64_t count) {
    if (!Contains(offset, 0)) return {};
    in_.Seek(base_ + offset);
    const std::int64_t size = std::clamp<std::int64_t>(count, 0, in_.Remaining());
    Charge(size + size / 32);
    Bytes piece(static_cast<std::size_t>(size));
    in_.Read(piece);
    return piece;
}

void TiffDirectoryReader::Charge(std::int64_t bytes) {
    allowance_ -= bytes;
    if (allowance_ < 0) throw CorruptInput("TIFF values overlap");
}

bool TiffDirectoryReader::Contains(std::int64_t offset, std::int64_t count) const {
    return base_ + offset >= 0 && base_ + offset + count <= in_.Size();
}

}  // namespace qm
