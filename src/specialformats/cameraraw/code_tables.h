// The tables that some loaders, and the gradient interpolation, cannot work without. The built-in set is incomplete.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/bytes.h"

namespace qm::raw {

// Huffman tables are laid out as in a JPEG DHT segment: 16 code counts, then the symbols in code order.
struct CanonTables {
    Bytes First;   // for the first symbol of a block
    Bytes Second;  // for the others
};

struct TokenCode {
    int Length;
    int Value;
};

// Two sites, at most two steps from the centre, whose difference counts towards some of the eight gradients.
struct GradientTerm {
    int Y1;
    int X1;
    int Y2;
    int X2;
    int Weight;      // a shift
    int Directions;  // one bit for each, clockwise from the upper left
};

struct CodeTables {
    Bytes Nikon;
    std::array<CanonTables, 3> Canon;
    std::vector<TokenCode> KodakTokens;  // the leaves of 18 trees, each depth first
    std::vector<GradientTerm> GradientTerms;
};

const CodeTables& BuiltInCodeTables();

}  // namespace qm::raw
