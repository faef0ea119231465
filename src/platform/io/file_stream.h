// Streams on files. They are unbuffered: ByteReader and ByteWriter gather small transfers.
#pragma once

#include <QString>

#include "platform/io/stream.h"

namespace qm {

// A stream on a file descriptor, which it owns. A failing read throws EReadError.
class THandleStream : public TStream {
public:
    explicit THandleStream(int handle) : handle_(handle) {}
    ~THandleStream() override;

    std::size_t Read(ByteSpan buffer) override;
    std::size_t Write(ByteView data) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t GetSize() override;
    void SetSize(std::int64_t size) override;

    int GetHandle() const { return handle_; }
    // The error number of the first write that fell short, or 0.
    int GetWriteError() const { return writeError_; }

    // Whoever has written calls this, since a destructor cannot report failure. Throws EWriteError when closing
    // fails or any earlier write fell short.
    void Close();

private:
    int handle_;
    int writeError_ = 0;
};

enum class FileMode : std::uint8_t {
    Read,
    ReadWrite,
    Create,  // makes the file or empties it; to save a document, use AtomicFileStream
    Append,
};

class TFileStream : public THandleStream {
public:
    // Throws EFOpenError or EFCreateError.
    explicit TFileStream(const QString& path, FileMode mode = FileMode::Read);
};

// Throws as TFileStream does.
Bytes ReadFile(const QString& path);

}  // namespace qm
