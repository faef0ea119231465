#include "imagecore/streams/simple_streams.h"

#include <algorithm>

namespace qm {

std::size_t TIEMemStream::Read(ByteSpan buffer) {
    const ByteView rest = data_.subspan(std::min(position_, GetSize()));
    const std::size_t count = std::min(rest.size(), buffer.size());
    std::copy_n(rest.begin(), count, buffer.begin());
    position_ += static_cast<std::int64_t>(count);
    return count;
}

std::int64_t TIEMemStream::Seek(std::int64_t offset, SeekOrigin origin) {
    position_ = SeekTarget(offset, origin, position_, GetSize());
    return position_;
}

std::size_t TNulStream::Write(ByteView data) {
    Seek(std::ssize(data), SeekOrigin::Current);
    return data.size();
}

std::int64_t TNulStream::Seek(std::int64_t offset, SeekOrigin origin) {
    if (origin == SeekOrigin::End && offset > 0) offset = -offset;
    position_ = SeekTarget(offset, origin, position_, size_);
    size_ = std::max(size_, position_);
    return position_;
}

}  // namespace qm
