// Two streams without storage of their own: one over a caller's bytes, and one that only counts.
#pragma once

#include <cstdint>

#include "platform/io/stream.h"

namespace qm {

// Read-only. The bytes are not copied and must outlive the stream.
class TIEMemStream : public TStream {
public:
    explicit TIEMemStream(ByteView data) : data_(data) {}

    std::size_t Read(ByteSpan buffer) override;
    std::size_t Write(ByteView) override { return 0; }
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t GetSize() override { return std::ssize(data_); }
    void SetSize(std::int64_t) override {}

private:
    ByteView data_;
    std::int64_t position_ = 0;
};

// Measures what a writer would produce: its size is the highest position reached. Reading moves on as
// writing does and leaves the buffer alone. An offset from the end counts backwards, whatever its sign.
class TNulStream : public TStream {
public:
    std::size_t Read(ByteSpan buffer) override { return Write(buffer); }
    std::size_t Write(ByteView data) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t GetSize() override { return size_; }

private:
    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
};

}  // namespace qm
