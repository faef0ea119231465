// Codes of any width, packed into bytes from the most significant bit down.
#pragma once

#include <cstdint>
#include <utility>

#include "imagecore/encoding/bits.h"
#include "platform/bytes.h"

namespace qm::tiff {

// The FillOrder of data whose bytes hold their first bit in the least significant place.
inline constexpr int kReversedFillOrder = 2;

inline void ReverseFillOrder(ByteSpan data) {
    for (std::uint8_t& byte : data) IEReverseByteBits(byte);
}

// Bits behind the end of the data read as zeros.
class BitReader {
public:
    explicit BitReader(ByteView data) : data_(data) {}

    std::size_t Position = 0;  // in bits

    bool AtEnd() const { return Position >= data_.size() * 8; }
    bool IsOverrun() const { return Position > data_.size() * 8; }

    // `count` is 1 to 24.
    std::uint32_t Peek(int count) const { return Window() << (Position & 7) >> (32 - count); }
    std::uint32_t Read(int count) {
        const std::uint32_t bits = Peek(count);
        Position += count;
        return bits;
    }
    void AlignToByte() { Position = (Position + 7) / 8 * 8; }

private:
    std::uint32_t Window() const {
        const std::size_t first = Position / 8;
        if (first + 4 <= data_.size()) [[likely]]
            return IESwap32(Load<std::uint32_t>(&data_[first]));
        std::uint32_t window = 0;
        for (std::size_t i = first; i < first + 4; ++i) window = window << 8 | (i < data_.size() ? data_[i] : 0);
        return window;
    }

    ByteView data_;
};

class BitWriter {
public:
    // `code` has no more than `count` bits, and `count` is at most 24.
    void Put(std::uint32_t code, int count) {
        pending_ = pending_ << count | code;
        pendingCount_ += count;
        if (pendingCount_ >= 32) MoveWord();
    }
    void AlignToByte() { Put(0, -pendingCount_ & 7); }

    // All that was put, padded with zeros to a whole byte. The writer is empty afterwards.
    Bytes Take() {
        AlignToByte();
        data_.resize(std::exchange(size_, 0));
        while (pendingCount_ > 0) data_.push_back(pending_ >> (pendingCount_ -= 8));
        return std::exchange(data_, {});
    }

private:
    void MoveWord() {
        if (size_ == data_.size()) data_.resize(std::max<std::size_t>(2 * size_, 256));
        pendingCount_ -= 32;
        Store<std::uint32_t>(&data_[size_], IESwap32(pending_ >> pendingCount_));
        size_ += 4;
    }

    Bytes data_;
    std::size_t size_ = 0;
    std::uint64_t pending_ = 0;
    int pendingCount_ = 0;
};

}  // namespace qm::tiff
