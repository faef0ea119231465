#include "formats/bmp/bmp_run_lengths.h"

#include <algorithm>

#include "formats/common/packed_indexes.h"

namespace qm {
namespace {

constexpr std::size_t kMaxCount = 255;
constexpr std::size_t kMinAbsoluteCount = 3;  // behind an escape, 0 to 2 are commands
constexpr std::uint8_t kEscape = 0;
constexpr std::uint8_t kEndOfLine = 0;

void AppendPixels(ByteView indexes, bool asNibbles, Bytes& out) {
    if (asNibbles) return PackNibbles(indexes, out);
    out.insert(out.end(), indexes.begin(), indexes.end());
}

void AppendLiterals(ByteView literals, bool asNibbles, Bytes& out) {
    while (!literals.empty()) {
        std::size_t count = std::min(literals.size(), kMaxCount);
        const bool isAbsolute = count >= kMinAbsoluteCount;
        if (!isAbsolute && !asNibbles) count = 1;  // a run of bytes holds one value, a run of nibbles two
        const std::size_t start = out.size();
        if (isAbsolute) out.push_back(kEscape);
        out.push_back(count);
        AppendPixels(literals.first(count), asNibbles, out);
        if ((out.size() - start) % 2 != 0) out.push_back(0);
        literals = literals.subspan(count);
    }
}

void EncodeRow(ByteView row, bool asNibbles, Bytes& out) {
    while (!row.empty()) {
        const auto runStart = std::ranges::adjacent_find(row);
        AppendLiterals({row.begin(), runStart}, asNibbles, out);
        row = {runStart, row.end()};
        if (row.empty()) break;

        const std::uint8_t value = row.front();
        const ByteView reach = row.first(std::min(row.size(), kMaxCount));
        const auto length =
            std::ranges::find_if(reach, [&](std::uint8_t index) { return index != value; }) - reach.begin();
        out.push_back(length);
        out.push_back(asNibbles ? value * 0x11 : value);
        row = row.subspan(length);
    }
    out.push_back(kEscape);
    out.push_back(kEndOfLine);
}

}  // namespace

void BmpEncodeRle4Row(ByteView indexes, Bytes& out) {
    EncodeRow(indexes, true, out);
}

void BmpEncodeRle8Row(ByteView indexes, Bytes& out) {
    EncodeRow(indexes, false, out);
}

}  // namespace qm
