#include "formats/ico/ico_directory.h"

#include <limits>

#include "formats/common/reading.h"
#include "formats/ico/ico_format.h"
#include "platform/io/byte_writer.h"

namespace qm::ico {
namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

bool HasPlausibleDirectory(TStream& stream, FileType type) {
    return TestContent(stream, [&](ByteReader& in) {
        const Directory directory = ReadDirectory(in);
        std::size_t entryEnd = kHeaderSize;
        for (const DirectoryEntry& entry : directory.Entries) {
            entryEnd += kEntrySize;
            if (entry.Reserved != 0 || entry.DataSize == 0 || entry.Offset < entryEnd) return false;
        }
        return directory.Type == type && !in.AtEnd();
    });
}

}  // namespace

QSize DirectoryEntry::Size() const {
    const auto side = [](int stored) { return stored == 0 ? 256 : stored; };
    return {side(StoredSize.width()), side(StoredSize.height())};
}

Directory ReadDirectory(ByteReader& in) {
    const int reserved = in.U16();
    Directory directory{.Type = in.Get<FileType>()};
    const int count = in.U16();
    const bool isKnownType = directory.Type == FileType::Icon || directory.Type == FileType::Cursor;
    if (reserved != 0 || !isKnownType || count == 0) throw ForeignInput("Not an icon or cursor file");
    for (int i = 0; i < count; ++i) {
        directory.Entries.push_back({.StoredSize = QSize{in.U8(), in.U8()},
                                     .ColorCount = in.U8(),
                                     .Reserved = in.U8(),
                                     .Planes = in.U16(),
                                     .BitCount = in.U16(),
                                     .DataSize = in.U32(),
                                     .Offset = in.U32()});
    }
    return directory;
}

void WriteIconFile(TStream& stream, std::span<const StoredImage> images) {
    ByteWriter out;
    out.U16(0);
    out.Put<FileType>(FileType::Icon);
    out.U16(images.size());
    std::size_t end = kHeaderSize + images.size() * kEntrySize;
    for (const auto& [entry, data] : images) {
        out.U8(entry.StoredSize.width());
        out.U8(entry.StoredSize.height());
        out.U8(entry.ColorCount);
        out.U8(entry.Reserved);
        out.U16(entry.Planes);
        out.U16(entry.BitCount);
        out.U32(data.size());
        out.U32(end);
        end += data.size();
    }
    if (end > std::numeric_limits<std::uint32_t>::max()) throw EWriteError("Images too large");
    stream.WriteBuffer(out.Data());
    for (const StoredImage& image : images) stream.WriteBuffer(image.Data);
}

}  // namespace qm::ico

namespace qm {

bool IsIcoStream(TStream& stream) {
    return ico::HasPlausibleDirectory(stream, ico::FileType::Icon);
}

bool IsCurStream(TStream& stream) {
    return ico::HasPlausibleDirectory(stream, ico::FileType::Cursor);
}

int IcoImageCount(TStream& stream) {
    const Bytes header = PeekBytes(stream, ico::kHeaderSize);
    return header.size() == ico::kHeaderSize ? Load<std::uint16_t>(&header[4]) : 0;
}

int IcoImageCountOfFile(const QString& fileName) {
    return CountInFile(fileName, IcoImageCount);
}

}  // namespace qm
