// Prefix codes as binary trees, built from the three forms in which cameras define them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/tiff/bit_packing.h"
#include "platform/errors.h"
#include "specialformats/cameraraw/code_tables.h"

namespace qm::raw {

// The builders throw CorruptInput for a table that is absent, and an Exception for one that needs too many nodes.
class DecodingTree {
public:
    // From 16 code counts and the symbols in code order. Codes beyond the last symbol stay undefined.
    static DecodingTree RawMakeDecoder(ByteView table);
    // Takes the leaves of one tree off the front of the list.
    static DecodingTree RawMakeTokenDecoder(std::span<const TokenCode>& leaves);
    // A word has the length in its top 5 bits and the code in the others; its index is the symbol.
    static DecodingTree RawFoveonMakeDecoder(std::span<const std::uint32_t> codeWords);

    // Throws CorruptInput for an undefined code.
    int Decode(tiff::BitReader& bits) const {
        const Node* node = nodes_.data();
        while (node->Branches[0] != kNoBranch) node = &nodes_[node->Branches[bits.Read(1)]];
        if (!node->Symbol) throw CorruptInput("Undefined code in the sensor data");
        return *node->Symbol;
    }

private:
    static constexpr std::uint16_t kNoBranch = 0;

    struct Node {
        std::array<std::uint16_t, 2> Branches{kNoBranch, kNoBranch};
        std::optional<std::int16_t> Symbol;
    };

    template <typename Classify>
    std::uint16_t Grow(int length, std::uint32_t code, const Classify& classify);

    std::vector<Node> nodes_;
};

}  // namespace qm::raw
