// Carries a camera maker's private directory (EXIF tag 37500) from one file into another, without interpreting it.
#pragma once

#include <cstdint>
#include <string_view>

#include "metadata/tiff/directory.h"

namespace qm {

class TStream;

// How one maker lays out the block.
struct TIEEXIFMakerNoteDeviceInfo {
    enum class Header : std::uint8_t {
        None,    // the directory follows the prefix; offsets count from the enclosing TIFF header
        Tiff,    // a TIFF header follows the prefix, and offsets count from it
        Offset,  // the directory's offset follows the prefix; offsets count from the start of the block
    };
    enum class Order : std::uint8_t { Enclosing, OwnHeader, Little, Big };

    std::string_view Prefix;
    Header HeaderKind = Header::None;
    Order ByteOrderKind = Order::Enclosing;
};

class TIETagsHandler {
public:
    bool IsEmpty() const { return directory_.Entries.empty(); }
    // A value that lay outside the block is empty.
    const TTiffDirectory& GetEntries() const { return directory_; }
    ByteView GetRawBlock() const { return rawBlock_; }

    void Clear() { *this = {}; }
    void Assign(const TIETagsHandler& source) { *this = source; }

    // `offset` is the block's own in the enclosing TIFF structure. A block that holds no directory leaves nothing.
    void ReadBlock(ByteView block, std::int64_t offset, ByteOrder enclosing);
    // Empty when it would be too long for a JPEG segment.
    Bytes BuildBlock(std::int64_t offset, ByteOrder enclosing) const;

    // The same at the position of a stream that is the enclosing structure. Writing answers the number of bytes.
    void ReadFromStream(TStream& stream, std::size_t size, bool littleEndian);
    std::size_t WriteToStream(TStream& stream) const;

private:
    void ReadEntryTable(std::int64_t offset, ByteOrder enclosing);
    ByteOrder OrderWithin(ByteOrder enclosing) const;

    Bytes rawBlock_;
    TIEEXIFMakerNoteDeviceInfo device_;
    TTiffDirectory directory_;
};

}  // namespace qm
