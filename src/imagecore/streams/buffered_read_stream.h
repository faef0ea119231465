// A read-only view of another stream that serves small reads and near seeks from a buffer.
#pragma once

#include <cstdint>

#include "platform/io/stream.h"

namespace qm {

// The source must outlive the view. It is read ahead, so its own position says nothing about the view's.
class TIEBufferedReadStream : public TStream {
public:
    // Starts where the source stands. With `relative` that place is position 0.
    explicit TIEBufferedReadStream(TStream& source, int bufferSize = 8192, bool relative = false);

    std::size_t Read(ByteSpan buffer) override;
    // Throws.
    std::size_t Write(ByteView data) override;
    // Stops at both ends of the source. An offset from the end counts backwards, whatever its sign.
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t GetSize() override { return sourceSize_ - base_; }

    void SetBufferSize(int size);

    // The last read or seek met the end of the source.
    bool EndReached() const { return endReached_; }

private:
    ByteView Buffered() const;
    void Refill();

    TStream& source_;
    Bytes buffer_;
    std::size_t bufferFill_ = 0;
    bool endReached_ = false;

    // All of these are positions in the source.
    std::int64_t position_;
    std::int64_t base_;
    std::int64_t sourceSize_;
    std::int64_t bufferStart_ = 0;
};

}  // namespace qm
