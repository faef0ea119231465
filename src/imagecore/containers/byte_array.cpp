#include "imagecore/containers/byte_array.h"

#include "platform/io/stream.h"

namespace qm {

void TIEByteArray::SetSize(std::size_t size) {
    if (size > GetCapacity()) {
        storage_.resize(size + growBlock_);
    } else if (size <= size_ && size + growBlock_ < GetCapacity()) {
        storage_.resize(size + growBlock_);
        storage_.shrink_to_fit();
    }
    size_ = size;
}

void TIEByteArray::AppendByte(std::uint8_t value) {
    SetSize(size_ + 1);
    Data().back() = value;
}

std::size_t TIEByteArray::AppendFromStream(TStream& stream, std::size_t count) {
    const std::size_t oldSize = size_;
    SetSize(oldSize + count);
    const std::size_t arrived = stream.Read(Data().subspan(oldSize));
    if (arrived < count) SetSize(oldSize + arrived);
    return arrived;
}

}  // namespace qm
