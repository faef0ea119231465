#include "specialformats/losslessjpeg/difference_table.h"

namespace qm {

DifferenceTable::DifferenceTable(ByteReader& in) {
    constexpr std::uint32_t kWindowCount = 1 << kLongestCode;
    const Bytes counts = in.ReadBytes(kLongestCode);
    std::uint32_t end = 0;
    for (std::uint8_t length = 1; length <= kLongestCode; ++length) {
        for (int i = 0; i < counts[length - 1]; ++i) {
            end += kWindowCount >> length;
            codes_.push_back({end, length, in.U8()});
        }
    }
    const auto isKnown = [](const Code& code) { return code.Category <= kLargestCategory; };
    if (codes_.empty() || codes_.size() > kLargestCategory + 1 || end > kWindowCount ||
        !std::ranges::all_of(codes_, isKnown)) {
        throw CorruptInput("Impossible Huffman table");
    }
    codes_.back().End = kWindowCount;

    std::uint8_t index = 0;
    for (std::uint32_t prefix = 0; prefix < lookahead_.size(); ++prefix) {
        while (prefix << (kLongestCode - kLookaheadBits) >= codes_[index].End) ++index;
        lookahead_[prefix] = index;
    }
}

}  // namespace qm
