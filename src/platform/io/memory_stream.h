// A stream over bytes of its own, which grow as they are written.
#pragma once

#include "platform/io/stream.h"

namespace qm {

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(Bytes data) : data_(std::move(data)) {}

    std::size_t Read(ByteSpan buffer) override;
    std::size_t Write(ByteView data) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t GetSize() override { return std::ssize(data_); }
    void SetSize(std::int64_t size) override;

    // Takes room for this many bytes at once, so that writing up to there never moves them: a growing buffer that
    // moves holds its old bytes and their copy together. Room that is never written takes no memory of the system.
    void Reserve(std::size_t bytes) { data_.reserve(bytes); }

    const Bytes& Data() const { return data_; }
    // Hands the bytes over and leaves the stream empty.
    Bytes Take();
    void Clear() { Take(); }

private:
    Bytes data_;
    std::size_t position_ = 0;
};

}  // namespace qm
