// A store of bytes in a temporary file or in memory, reached through windows: copies of a byte
// range on the heap that are written back when they are released.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "imagecore/bitmap/data_access.h"
#include "platform/bytes.h"

namespace qm {

class TStream;

// A transfer that comes up short throws a stream error, except in FreeStorage and the destructor.
class TIEFileBuffer {
public:
    TIEFileBuffer();
    ~TIEFileBuffer();

    // Makes a store of `size` zero bytes. False when the file or its disk space cannot be had.
    bool AllocateFile(const QString& prefix, bool useFile, std::int64_t size);
    // Drops the windows, the stream and the file.
    void FreeStorage() noexcept;
    bool IsAllocated() const { return stream_ != nullptr; }
    const QString& GetFileName() const { return fileName_; }
    void SetSize(std::int64_t size);

    // Without iedRead the window starts as zeros; without iedWrite changes to it are dropped.
    std::uint8_t* MapWindow(TIEDataAccess access, std::int64_t position, std::int64_t size);
    void UnmapWindow(const void* buffer);
    void UnmapAll();
    // The index of the window with that buffer, or -1.
    int FindMapped(const void* buffer) const;

    // Releases the windows of both stores, then copies a byte range to the same place in `dest`.
    void CopyTo(TIEFileBuffer& dest, std::int64_t position, std::int64_t size);

private:
    struct Window {
        std::int64_t position;
        Bytes buffer;
        TIEDataAccess access;
    };

    std::unique_ptr<TStream> stream_;
    QString fileName_;
    std::vector<Window> windows_;
};

}  // namespace qm
