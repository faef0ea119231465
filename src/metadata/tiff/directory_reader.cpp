#include "metadata/tiff/directory_reader.h"

#include <unordered_set>

namespace qm {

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

TTiffDirectory TiffDirectoryReader::ReadDirectory(std::uint32_t offset, std::size_t maxValueSize) {
    in_.Seek(base_ + offset);
    const int entriesSize = in_.U16() * tiff::kEntrySize;
    in_.Require(entriesSize);
    const Bytes entries = ReadPiece(std::int64_t{offset} + 2, entriesSize);

    TTiffDirectory directory{.Order = in_.Order};
    for (ByteView rest = entries; rest.size() >= tiff::kEntrySize; rest = rest.subspan(tiff::kEntrySize)) {
        directory.Entries.push_back(ReadEntry(rest, maxValueSize));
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

TiffEntry TiffDirectoryReader::ReadEntry(ByteView raw, std::size_t maxValueSize) {
    ByteReader fields(raw, in_.Order);
    TiffEntry entry{fields.U16(), fields.Get<TiffType>()};
    const std::size_t size = std::size_t{fields.U32()} * TiffTypeSize(entry.Type);
    if (size <= 4) {
        entry.Value = fields.ReadBytes(size);
    } else {
        entry.Offset = fields.U32();
        if (size <= maxValueSize && Contains(entry.Offset, size)) entry.Value = ReadPiece(entry.Offset, size);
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

Bytes TiffDirectoryReader::ReadPiece(std::int64_t offset, std::int64_t count) {
    const ByteView piece = Peek(offset, count);
    Charge(std::ssize(piece));
    return ToBytes(piece);
}

void TiffDirectoryReader::Charge(std::int64_t bytes) {
    allowance_ -= bytes;
    if (allowance_ < 0) throw CorruptInput("TIFF values overlap");
}

bool TiffDirectoryReader::Contains(std::int64_t offset, std::int64_t count) const {
    return base_ + offset >= 0 && base_ + offset + count <= in_.Size();
}

}  // namespace qm
