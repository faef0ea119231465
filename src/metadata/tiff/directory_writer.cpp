#include "metadata/tiff/directory_writer.h"

#include <limits>

#include "platform/errors.h"

namespace qm {
namespace {

constexpr std::size_t kValueFieldOffset = 8;
constexpr std::size_t kValueFieldSize = 4;

}  // namespace

std::uint32_t ToTiffOffset(std::int64_t offset) {
    if (offset > std::numeric_limits<std::uint32_t>::max()) throw EWriteError("Too large for a TIFF file");
    return static_cast<std::uint32_t>(offset);
}

void TiffDirectoryWriter::WriteHeader(int version) {
    out_.Text(out_.Order == ByteOrder::Little ? "II" : "MM");
    out_.U16(version);
    lastLink_ = out_.Size();
    out_.U32(0);
}

std::uint32_t TiffDirectoryWriter::WriteDirectory(const TTiffDirectory& directory, std::uint32_t next) {
    const std::size_t count = directory.Entries.size();
    if (count > std::numeric_limits<std::uint16_t>::max()) throw EWriteError("Too many TIFF tags");
    const std::uint32_t offset = TiffAlignWord();
    out_.U16(count);
    out_.Zeros(count * tiff::kEntrySize);
    out_.U32(next);
    for (std::size_t i = 0; i < count; ++i) WriteEntry(directory.Entries[i], EntryPosition(offset, i));
    lastLink_ = EntryPosition(offset, count);
    return offset;
}

void TiffDirectoryWriter::ContinueChain() {
    out_.Patch<std::uint32_t>(lastLink_, TiffAlignWord());
}

std::uint32_t TiffDirectoryWriter::GetValueField(std::uint32_t directory, int index) const {
    return Load<std::uint32_t>(&out_.Data()[EntryPosition(directory, index) + kValueFieldOffset], out_.Order);
}

void TiffDirectoryWriter::SetValueField(std::uint32_t directory, int index, std::uint32_t value) {
    out_.Patch<std::uint32_t>(EntryPosition(directory, index) + kValueFieldOffset, value);
}

std::uint32_t TiffDirectoryWriter::TiffAlignWord() {
    out_.Zeros(Offset() % 2);
    return Offset();
}

std::size_t TiffDirectoryWriter::EntryPosition(std::uint32_t directory, std::size_t index) const {
    return directory - origin_ + 2 + index * tiff::kEntrySize;
}

// Writes the entry's pieces or directories, and answers their offsets as its value.
Bytes TiffDirectoryWriter::WriteTargets(const TiffEntry& entry) {
    ByteWriter offsets;
    for (const Bytes& piece : entry.Pieces) {
        offsets.U32(Offset());
        out_.Write(piece);
    }
    for (const TTiffDirectory& directory : entry.Directories) offsets.U32(WriteDirectory(directory));
    return offsets.Take();
}

void TiffDirectoryWriter::WriteEntry(const TiffEntry& entry, std::size_t position) {
    const bool hasTargets = !entry.Pieces.empty() || !entry.Directories.empty();
    const TiffType type = hasTargets && entry.Type != TiffType::Ifd ? TiffType::Long : entry.Type;
    Bytes value = hasTargets ? WriteTargets(entry) : entry.Value;
    if (entry.ValueAt) value = entry.ValueAt(TiffAlignWord(), out_.Order);
    TiffConvertByteOrder(value, type, out_.Order);

    out_.Patch<std::uint16_t>(position, entry.Tag);
    out_.Patch<TiffType>(position + 2, type);
    out_.Patch<std::uint32_t>(position + 4, value.size() / TiffTypeSize(type));
    position += kValueFieldOffset;
    if (value.size() > kValueFieldSize) {
        out_.Patch<std::uint32_t>(position, TiffAlignWord());
        out_.Write(value);
    } else {
        for (const std::uint8_t byte : value) out_.Patch<std::uint8_t>(position++, byte);
    }
}

}  // namespace qm
