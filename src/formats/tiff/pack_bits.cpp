#include "formats/tiff/pack_bits.h"

namespace qm {
namespace {

constexpr std::size_t kMaxPacketLength = 128;
constexpr std::size_t kMinRunLength = 4;
constexpr std::int8_t kNoOperation = -128;

ByteView TakeFront(ByteView& data, std::size_t count) {
    const ByteView front = data.first(std::min(count, data.size()));
    data = data.subspan(front.size());
    return front;
}

void PutLiteral(ByteView bytes, Bytes& out) {
    while (!bytes.empty()) {
        const ByteView packet = TakeFront(bytes, kMaxPacketLength);
        out.push_back(packet.size() - 1);
        out.insert(out.end(), packet.begin(), packet.end());
    }
}

std::size_t RunLength(ByteView bytes) {
    const std::size_t limit = std::min(bytes.size(), kMaxPacketLength);
    std::size_t length = 1;
    while (length < limit && bytes[length] == bytes[0]) ++length;
    return length;
}

}  // namespace

void TiffPackBitsEncodeRow(ByteView row, Bytes& out) {
    std::size_t literalLength = 0;
    while (literalLength < row.size()) {
        const std::size_t run = RunLength(row.subspan(literalLength));
        if (run < kMinRunLength) {
            literalLength += run;
            continue;
        }
        PutLiteral(TakeFront(row, literalLength), out);
        literalLength = 0;
        out.push_back(1 - run);
        out.push_back(TakeFront(row, run).front());
    }
    PutLiteral(row, out);
}

std::size_t TiffPackBitsDecodeRow(ByteView& packets, ByteSpan row) {
    ByteSpan room = row;
    while (!room.empty() && !packets.empty()) {
        const auto header = static_cast<std::int8_t>(TakeFront(packets, 1).front());
        std::size_t length = 0;
        if (header >= 0) {
            const ByteView literal = TakeFront(packets, header + 1);
            length = std::min(literal.size(), room.size());
            std::copy_n(literal.begin(), length, room.begin());
        } else if (header != kNoOperation && !packets.empty()) {
            length = std::min<std::size_t>(1 - header, room.size());
            std::fill_n(room.begin(), length, TakeFront(packets, 1).front());
        }
        room = room.subspan(length);
    }
    return row.size() - room.size();
}

}  // namespace qm
