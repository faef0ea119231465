// Bit, byte-order and row-size routines shared by the bitmap, the mask and the codecs.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace qm {

// In a 1-bit row the most significant bit of each byte comes first.
constexpr bool IETestRowBit(const std::uint8_t* row, int x) {
    return (row[x >> 3] & (0x80 >> (x & 7))) != 0;
}

constexpr void IEPutRowBit(std::uint8_t* row, int x, bool value) {
    const int mask = 0x80 >> (x & 7);
    row[x >> 3] = static_cast<std::uint8_t>(value ? row[x >> 3] | mask : row[x >> 3] & ~mask);
}

// The width of the bit field that `mask` selects: the run of set bits from its lowest one.
constexpr int IEBitRunLength(std::uint32_t mask) {
    const int start = std::countr_zero(mask);
    return start > 30 ? 0 : std::countr_one(mask >> start);
}

// The bits needed to tell `n` values apart; -1 for 0.
constexpr int IECeilLog2(std::uint32_t n) {
    return n == 0 ? -1 : static_cast<int>(std::bit_width(n - 1));
}

// 2 ^ (bits x samples); 0 from 32 bits on.
constexpr int IEColorsFromBits(int bitsPerSample, int samples) {
    const std::int64_t bits = std::int64_t{bitsPerSample} * samples;
    if (bits <= 0) {
        return 1;
    }
    return bits >= 32 ? 0 : static_cast<int>(1u << bits);
}

// Bytes in a row that is padded to a multiple of `alignment` bits. 64 bits wide, so that a hostile
// width cannot wrap it.
constexpr std::int64_t IERowLength(std::int64_t width, int bitsPerPixel, int alignment = 32) {
    return (width * bitsPerPixel + alignment - 1) / alignment * (alignment / 8);
}

inline constexpr std::array<std::uint8_t, 256> kReversedBits = [] {
    std::array<std::uint8_t, 256> table{};
    for (int value = 1; value < 256; ++value) {
        table[value] = static_cast<std::uint8_t>(table[value >> 1] >> 1 | (value & 1) << 7);
    }
    return table;
}();

constexpr void IEReverseByteBits(std::uint8_t& value) {
    value = kReversedBits[value];
}

constexpr void IEReverseBits32(std::uint32_t& value) {
    std::uint32_t reversed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        reversed = reversed << 8 | kReversedBits[value >> shift & 0xFF];
    }
    value = reversed;
}

constexpr std::uint16_t IESwap16(std::uint16_t value) {
    return __builtin_bswap16(value);
}

constexpr std::uint32_t IESwap32(std::uint32_t value) {
    return __builtin_bswap32(value);
}

constexpr std::uint16_t IESwap16If(std::uint16_t value, bool swap) {
    return swap ? IESwap16(value) : value;
}

constexpr std::uint32_t IESwap32If(std::uint32_t value, bool swap) {
    return swap ? IESwap32(value) : value;
}

constexpr void IESwap16Array(std::span<std::uint16_t> words) {
    for (std::uint16_t& word : words) {
        word = IESwap16(word);
    }
}

}  // namespace qm
