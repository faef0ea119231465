// A byte buffer that grows and shrinks by a fixed block.
#pragma once

#include <cstdint>

#include "platform/bytes.h"

namespace qm {

class TStream;

class TIEByteArray {
public:
    // `growBlock` is the first capacity, and the slack left after every reallocation.
    explicit TIEByteArray(std::size_t growBlock) : storage_(growBlock), growBlock_(growBlock) {}

    std::size_t GetSize() const { return size_; }
    std::size_t GetCapacity() const { return storage_.size(); }
    ByteSpan Data() { return {storage_.data(), size_}; }
    ByteView Data() const { return {storage_.data(), size_}; }

    void SetSize(std::size_t size);
    void AppendByte(std::uint8_t value);
    // Answers how many of the `count` bytes the stream had.
    std::size_t AppendFromStream(TStream& stream, std::size_t count);

private:
    Bytes storage_;
    std::size_t growBlock_;
    std::size_t size_ = 0;
};

}  // namespace qm
