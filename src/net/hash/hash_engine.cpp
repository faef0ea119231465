#include "net/hash/hash_engine.h"

#include <algorithm>

namespace qm {

void THashAlgEngine::Reset() {
    messageSize_ = 0;
    buffer_.fill(0);
    ResetState();
}

void THashAlgEngine::Update(ByteView data) {
    while (!data.empty()) {
        const std::size_t buffered = BufferedSize();
        const ByteView piece = data.first(std::min(blockSize_ - buffered, data.size()));
        data = data.subspan(piece.size());
        messageSize_ += piece.size();
        if (piece.size() == blockSize_) {
            Compress(piece);
        } else {
            std::ranges::copy(piece, buffer_.begin() + buffered);
            if (BufferedSize() == 0) Compress(ByteView(buffer_).first(blockSize_));
        }
    }
}

void THashAlgEngine::Append(std::size_t count, std::uint8_t value) {
    Update(Bytes(count, value));
}

void THashAlgEngine::PadWithLength(ByteOrder order, std::uint8_t marker) {
    std::array<std::uint8_t, 16> bitCount;
    Store<std::uint64_t>(&bitCount[0], messageSize_ << 3);
    Store<std::uint64_t>(&bitCount[8], messageSize_ >> 61);
    const ByteSpan field = ByteSpan(bitCount).first(blockSize_ / 8);
    if (order == ByteOrder::Big) std::ranges::reverse(field);

    Append(1, marker);
    Append((2 * blockSize_ - field.size() - BufferedSize()) % blockSize_, 0);
    Update(field);
}

}  // namespace qm
