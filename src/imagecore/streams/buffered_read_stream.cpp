#include "imagecore/streams/buffered_read_stream.h"

#include <algorithm>

namespace qm {

TIEBufferedReadStream::TIEBufferedReadStream(TStream& source, int bufferSize, bool relative)
    : source_(source), position_(source.GetPosition()), base_(relative ? position_ : 0), sourceSize_(source.GetSize()) {
    SetBufferSize(bufferSize);
}

void TIEBufferedReadStream::SetBufferSize(int size) {
    buffer_.resize(std::max(size, 1));
    Refill();
}

void TIEBufferedReadStream::Refill() {
    bufferFill_ = 0;
    bufferStart_ = position_;
    source_.SetPosition(position_);
    bufferFill_ = source_.Read(buffer_);
}

// The bytes from the position on that the buffer holds.
ByteView TIEBufferedReadStream::Buffered() const {
    const auto index = static_cast<std::size_t>(position_ - bufferStart_);
    return index < bufferFill_ ? ByteView(buffer_).subspan(index, bufferFill_ - index) : ByteView();
}

std::size_t TIEBufferedReadStream::Read(ByteSpan buffer) {
    const auto remaining = static_cast<std::size_t>(std::max<std::int64_t>(sourceSize_ - position_, 0));
    const std::size_t wanted = std::min(buffer.size(), remaining);
    std::size_t done = 0;
    while (done < wanted) {
        if (Buffered().empty()) Refill();
        const ByteView ready = Buffered();
        if (ready.empty()) break;  // the source has shrunk
        const std::size_t count = std::min(ready.size(), wanted - done);
        std::copy_n(ready.data(), count, buffer.data() + done);
        position_ += static_cast<std::int64_t>(count);
        done += count;
    }
    endReached_ = done < buffer.size();
    return done;
}

std::size_t TIEBufferedReadStream::Write(ByteView) {
    throw Exception("TIEBufferedReadStream cannot write!");
}

std::int64_t TIEBufferedReadStream::Seek(std::int64_t offset, SeekOrigin origin) {
    if (origin == SeekOrigin::End && offset > 0) offset = -offset;
    const std::int64_t target = origin == SeekOrigin::Begin
                                    ? SeekTarget(offset, SeekOrigin::Current, base_, sourceSize_)
                                    : SeekTarget(offset, origin, position_, sourceSize_);
    endReached_ = target >= sourceSize_;
    position_ = std::min(target, sourceSize_);
    return position_ - base_;
}

}  // namespace qm
