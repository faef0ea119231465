#include "imagecore/dib/dib_rle.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/io/byte_reader.h"

namespace qm {
namespace {

// What follows a count of 0. Any higher value is the length of a run of literal pixels.
enum Escape : std::uint8_t { kEndOfLine, kEndOfBitmap, kDelta };

class RleDecoder {
public:
    RleDecoder(int bitCount, QSize size, const DibRowSink& sink)
        : nibbles_(bitCount == 4), height_(size.height()), sink_(sink), row_(size.width()) {}

    bool Decode(ByteView data) {
        bool complete = true;
        try {
            for (ByteReader in(data); y_ < height_;) DecodeCommand(in);
        } catch (const TruncatedInput&) {
            complete = y_ == height_ - 1 && x_ == row_.size();
        }
        MoveDown(height_);
        return complete;
    }

private:
    void DecodeCommand(ByteReader& in) {
        const int count = in.U8();
        const std::uint8_t value = in.U8();
        if (count > 0) {
            for (int i = 0; i < count; ++i) Put(value, i);
        } else if (value == kEndOfLine) {
            x_ = 0;
            MoveDown(1);
        } else if (value == kEndOfBitmap) {
            MoveDown(height_);
        } else if (value == kDelta) {
            x_ = std::min(x_ + in.U8(), row_.size());
            MoveDown(in.U8());
        } else {
            const ByteView literals = in.View(nibbles_ ? (value + 1) / 2 : value);
            for (int i = 0; i < value; ++i) Put(literals[nibbles_ ? i / 2 : i], i);
            in.Skip(literals.size() % 2);
        }
    }

    // Of a byte's two nibbles, the even pixels of a run take the high one.
    void Put(std::uint8_t byte, int indexInRun) {
        if (nibbles_) byte = indexInRun % 2 == 0 ? byte >> 4 : byte & 0xF;
        if (x_ < row_.size()) row_[x_++] = byte;
    }

    void MoveDown(int rows) {
        for (; rows > 0 && y_ < height_; --rows) {
            y_ = sink_(y_, row_) ? y_ + 1 : height_;
            std::ranges::fill(row_, 0);
        }
    }

    bool nibbles_;
    int height_;
    const DibRowSink& sink_;
    Bytes row_;
    std::size_t x_ = 0;
    int y_ = 0;
};

}  // namespace

bool DecodeDibRle(ByteView data, int bitCount, QSize size, const DibRowSink& sink) {
    return size.isEmpty() || RleDecoder(bitCount, size, sink).Decode(data);
}

}  // namespace qm
