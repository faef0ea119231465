#include "platform/io/memory_stream.h"

#include <utility>

namespace qm {

std::size_t TMemoryStream::Read(ByteSpan buffer) {
    if (position_ >= data_.size()) return 0;
    const std::size_t count = std::min(buffer.size(), data_.size() - position_);
    std::copy_n(data_.data() + position_, count, buffer.data());
    position_ += count;
    return count;
}

std::size_t TMemoryStream::Write(ByteView data) {
    if (data.empty()) return 0;
    if (position_ + data.size() > data_.size()) data_.resize(position_ + data.size());
    std::ranges::copy(data, data_.data() + position_);
    position_ += data.size();
    return data.size();
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    position_ = SeekTarget(offset, origin, position_, GetSize());
    return position_;
}

void TMemoryStream::SetSize(std::int64_t size) {
    data_.resize(std::max<std::int64_t>(size, 0));
    position_ = std::min(position_, data_.size());
}

Bytes TMemoryStream::Take() {
    position_ = 0;
    return std::exchange(data_, {});
}

}  // namespace qm
