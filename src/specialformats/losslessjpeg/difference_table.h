// The Huffman code in which lossless JPEG, and the camera formats derived from it, store differences between samples.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/tiff/bit_packing.h"
#include "platform/io/byte_reader.h"

namespace qm {

// The signed value of a difference that is coded in `length` bits, from 1 on (T.81 F.2.2.1).
constexpr int ExtendDifference(int bits, int length) {
    return bits >> (length - 1) ? bits : bits - ((1 << length) - 1);
}

class DifferenceTable {
public:
    // Reads 16 code counts and the categories in code order, as a DHT segment holds them (T.81 B.2.4.2).
    // Throws CorruptInput or TruncatedInput.
    explicit DifferenceTable(ByteReader& in);

    // Bits that are no code count as the table's last one.
    int DecodeDiff(tiff::BitReader& bits) const {
        const Code code = FindCode(bits.Peek(kLongestCode));
        bits.Position += code.Length;
        if (code.Category == 0) return 0;
        if (code.Category == kLargestCategory) return 32768;  // T.81 H.1.2.2
        return ExtendDifference(bits.Read(code.Category), code.Category);
    }

private:
    static constexpr int kLongestCode = 16;
    static constexpr int kLargestCategory = 16;
    static constexpr int kLookaheadBits = 8;

    struct Code {
        std::uint32_t End;  // the lowest 16-bit window that lies behind this code
        std::uint8_t Length;
        std::uint8_t Category;
    };

    Code FindCode(std::uint32_t window) const {
        std::size_t index = lookahead_[window >> (kLongestCode - kLookaheadBits)];
        while (window >= codes_[index].End) ++index;
        return codes_[index];
    }

    std::vector<Code> codes_;
    std::array<std::uint8_t, 1 << kLookaheadBits> lookahead_{};  // the first code that may begin with these bits
};

}  // namespace qm
