// Builds a header or a block in memory, to be handed to a stream in one write.
#pragma once

#include <cassert>
#include <cstdint>
#include <utility>

#include "platform/bytes.h"

namespace qm {

class ByteWriter {
public:
    explicit ByteWriter(ByteOrder order = ByteOrder::Little) : Order(order) {}

    ByteOrder Order;

    template <Scalar T>
    void Put(std::type_identity_t<T> value) {
        Zeros(sizeof(T));
        Patch<T>(Size() - sizeof(T), value);
    }
    void U8(std::uint8_t value) { data_.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void U64(std::uint64_t value);
    void I16(std::int16_t value) { U16(value); }
    void I32(std::int32_t value) { U32(value); }
    void I64(std::int64_t value) { U64(value); }
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    void F64(double value) { U64(std::bit_cast<std::uint64_t>(value)); }
    void Bool(bool value) { U8(value); }

    void Write(ByteView data);
    void Text(std::string_view text) { Write(AsBytes(text)); }
    // A field of fixed length: the data cut to it, or padded with zeros.
    void Field(ByteView data, std::size_t length);
    void Zeros(std::size_t count);
    // Pads with zeros until the size is a multiple of the alignment.
    void Align(std::size_t alignment);

    // Overwrites a number written earlier, typically a length or an offset.
    template <Scalar T>
    void Patch(std::size_t position, std::type_identity_t<T> value) {
        assert(position + sizeof(T) <= Size());
        Store<T>(data_.data() + position, value, Order);
    }

    std::size_t Size() const { return data_.size(); }
    const Bytes& Data() const { return data_; }
    Bytes Take() { return std::exchange(data_, {}); }

private:
    Bytes data_;
};

}  // namespace qm
