#include "platform/io/byte_writer.h"

namespace qm {

void ByteWriter::U16(std::uint16_t value) {
    Put<std::uint16_t>(value);
}
void ByteWriter::U32(std::uint32_t value) {
    Put<std::uint32_t>(value);
}
void ByteWriter::U64(std::uint64_t value) {
    Put<std::uint64_t>(value);
}

void ByteWriter::Write(ByteView data) {
    data_.insert(data_.end(), data.begin(), data.end());
}

void ByteWriter::Field(ByteView data, std::size_t length) {
    const std::size_t used = std::min(data.size(), length);
    Write(data.first(used));
    Zeros(length - used);
}

void ByteWriter::Zeros(std::size_t count) {
    data_.resize(data_.size() + count);
}

void ByteWriter::Align(std::size_t alignment) {
    Zeros((alignment - Size() % alignment) % alignment);
}

}  // namespace qm
