#include "specialformats/cameraraw/load/decoding_trees.h"

#include <algorithm>

namespace qm::raw {
namespace {

constexpr std::size_t kMaxNodes = 2048;

// What a code stands for: the start of longer ones, a symbol, or nothing.
struct Meaning {
    bool IsPrefix = false;
    std::optional<std::int16_t> Symbol;
};

void RequireTable(bool isPresent) {
    if (!isPresent) throw CorruptInput("The code table of this camera is not known");
}

}  // namespace

// Depth first, the branch of bit 0 before that of bit 1, which is the order in which tables list their symbols.
template <typename Classify>
std::uint16_t DecodingTree::Grow(int length, std::uint32_t code, const Classify& classify) {
    if (nodes_.size() == kMaxNodes) throw Exception(": decoder table overflow");
    const auto index = static_cast<std::uint16_t>(nodes_.size());
    const Meaning meaning = classify(length, code);
    nodes_.push_back({.Symbol = meaning.Symbol});
    if (!meaning.IsPrefix) return index;
    for (const std::uint32_t bit : {0, 1}) {
        const std::uint16_t branch = Grow(length + 1, code << 1 | bit, classify);
        nodes_[index].Branches[bit] = branch;
    }
    return index;
}

DecodingTree DecodingTree::RawMakeDecoder(ByteView table) {
    constexpr std::size_t kLongestCode = 16;
    RequireTable(table.size() > kLongestCode);
    std::vector<int> lengths;
    for (std::size_t length = 1; length <= kLongestCode; ++length)
        lengths.insert(lengths.end(), table[length - 1], length);

    const ByteView symbols = table.subspan(kLongestCode);
    std::size_t leafCounter = 0;
    DecodingTree tree;
    tree.Grow(0, 0, [&](int length, std::uint32_t) -> Meaning {
        if (leafCounter >= std::min(lengths.size(), symbols.size())) return {};
        if (length < lengths[leafCounter]) return {.IsPrefix = true};
        return {.Symbol = symbols[leafCounter++]};
    });
    return tree;
}

DecodingTree DecodingTree::RawMakeTokenDecoder(std::span<const TokenCode>& leaves) {
    DecodingTree tree;
    tree.Grow(0, 0, [&](int length, std::uint32_t) -> Meaning {
        RequireTable(!leaves.empty());
        const TokenCode next = leaves.front();
        if (length < next.Length) return {.IsPrefix = true};
        leaves = leaves.subspan(1);
        return {.Symbol = next.Value};
    });
    return tree;
}

DecodingTree DecodingTree::RawFoveonMakeDecoder(std::span<const std::uint32_t> codeWords) {
    constexpr int kCodeBits = 27;
    DecodingTree tree;
    tree.Grow(0, 0, [&](int length, std::uint32_t code) -> Meaning {
        const auto word = std::ranges::find(codeWords, static_cast<std::uint32_t>(length) << kCodeBits | code);
        if (length > 0 && word != codeWords.end()) return {.Symbol = word - codeWords.begin()};
        return {.IsPrefix = length < kCodeBits};
    });
    return tree;
}

}  // namespace qm::raw
