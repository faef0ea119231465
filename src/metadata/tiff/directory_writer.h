// The one writer of TIFF headers and directories.
#pragma once

#include <cstdint>

#include "metadata/tiff/directory.h"
#include "platform/io/byte_writer.h"

namespace qm {

// Throws EWriteError for a place that 32 bits cannot address.
std::uint32_t ToTiffOffset(std::int64_t offset);

// Builds a stretch of a TIFF structure in memory.
class TiffDirectoryWriter {
public:
    // `origin` is the offset that the stretch's first byte will have.
    TiffDirectoryWriter(ByteOrder order, std::int64_t origin) : out_(order), origin_(origin) {}

    // A header without a first directory.
    void WriteHeader(int version = tiff::kVersion);

    // At an even offset, which it answers: the entries in their order, `next`, and then all that they point at.
    std::uint32_t WriteDirectory(const TTiffDirectory& directory, std::uint32_t next = 0);
    // Makes the header or directory written last lead to the directory written next.
    void ContinueChain();

    // The value field of an entry of the directory that was written at `directory`.
    std::uint32_t GetValueField(std::uint32_t directory, int index) const;
    void SetValueField(std::uint32_t directory, int index, std::uint32_t value);

    Bytes Take() { return out_.Take(); }

private:
    std::uint32_t Offset() const { return ToTiffOffset(origin_ + out_.Size()); }
    std::uint32_t TiffAlignWord();
    std::size_t EntryPosition(std::uint32_t directory, std::size_t index) const;
    Bytes WriteTargets(const TiffEntry& entry);
    void WriteEntry(const TiffEntry& entry, std::size_t position);

    ByteWriter out_;
    std::int64_t origin_;
    std::size_t lastLink_ = 0;
};

}  // namespace qm
