// The header and the directory with which icon and cursor files begin.
#pragma once

#include <QSize>
#include <vector>

#include "platform/io/byte_reader.h"

namespace qm::ico {

enum class FileType : std::uint16_t { Icon = 1, Cursor };

struct DirectoryEntry {
    QSize StoredSize{0, 0};  // a byte for each side, in which 0 stands for 256
    int ColorCount = 0;
    int Reserved = 0;
    int Planes = 0;    // in a cursor file the hot spot's x
    int BitCount = 0;  // and its y
    std::uint32_t DataSize = 0;
    std::uint32_t Offset = 0;  // from the start of the file

    QSize Size() const;
};

struct Directory {
    FileType Type = FileType::Icon;
    std::vector<DirectoryEntry> Entries;
};

// Throws CorruptInput unless it is an icon or cursor file with at least one image.
Directory ReadDirectory(ByteReader& in);

struct StoredImage {
    DirectoryEntry Entry;  // its DataSize and Offset are not needed
    Bytes Data;
};

void WriteIconFile(TStream& stream, std::span<const StoredImage> images);

}  // namespace qm::ico
