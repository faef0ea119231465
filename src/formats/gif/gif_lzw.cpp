#include "formats/gif/gif_lzw.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "formats/gif/gif_blocks.h"

namespace qm {
namespace {

constexpr int kMaxCodeWidth = 12;
constexpr int kTableSize = 1 << kMaxCodeWidth;

// Calls `visit` with the offset of each row in the picture, in the order in which an interlaced file holds the rows.
void ForEachInterlacedRow(QSize size, const auto& visit) {
    for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (int y = first; y < size.height(); y += step) visit(static_cast<std::size_t>(y) * size.width());
    }
}

// Codes are packed from the least significant bit upward.
class CodeReader {
public:
    explicit CodeReader(ByteView data) : data_(data) {}

    std::optional<int> GifLzwReadCode(int width) {
        for (; bitCount_ < width; bitCount_ += 8) {
            if (data_.empty()) return std::nullopt;
            bits_ |= data_.front() << bitCount_;
            data_ = data_.subspan(1);
        }
        const int code = bits_ & ((1 << width) - 1);
        bits_ >>= width;
        bitCount_ -= width;
        return code;
    }

    bool IsUsedUp() const { return data_.empty(); }

private:
    ByteView data_;
    int bits_ = 0;
    int bitCount_ = 0;
};

// Every string of the table has been output before, so an entry only has to say where.
class Decoder {
public:
    Decoder(int codeSize, ByteSpan out) : codeSize_(codeSize), clearCode_(1 << codeSize), out_(out) { Clear(); }

    // False when the data is corrupt.
    bool Decode(ByteView data) {
        CodeReader codes(data);
        while (written_ < out_.size()) {
            const std::optional<int> code = codes.GifLzwReadCode(width_);
            if (!code) break;
            if (*code == clearCode_ + 1) return previous_.Length > 0 || codes.IsUsedUp();
            if (*code == clearCode_) {
                Clear();
            } else if (!GifLzwExpandCode(*code)) {
                return false;
            }
        }
        return true;
    }

    std::size_t Written() const { return written_; }

private:
    struct String {
        std::size_t Start = 0;
        std::size_t Length = 0;
    };

    void Clear() {
        width_ = codeSize_ + 1;
        nextCode_ = clearCode_ + 2;
        previous_ = {};
    }

    bool GifLzwExpandCode(int code) {
        if (previous_.Length == 0) {
            if (code >= nextCode_) code = 0;
        } else {
            if (code > nextCode_) return false;
            AddEntry();
        }
        previous_ = {written_, code < clearCode_ ? 1 : table_[code].Length};
        if (code < clearCode_) {
            out_[written_++] = code;
        } else {
            Repeat(table_[code]);
        }
        return true;
    }

    // The previous string and the first pixel of the one that follows it. A full table stays in use as it is.
    void AddEntry() {
        if (nextCode_ == kTableSize) return;
        table_[nextCode_++] = {previous_.Start, previous_.Length + 1};
        if (nextCode_ == 1 << width_ && width_ < kMaxCodeWidth) ++width_;
    }

    // The last pixel goes apart: in the newest entry it is the first pixel that this very call writes.
    void Repeat(String string) {
        const std::size_t last = std::min(string.Length, out_.size() - written_) - 1;
        std::copy_n(&out_[string.Start], last, &out_[written_]);
        out_[written_ + last] = out_[string.Start + last];
        written_ += last + 1;
    }

    int codeSize_;
    int clearCode_;
    int width_ = 0;
    int nextCode_ = 0;
    String previous_;
    std::array<String, kTableSize> table_;
    ByteSpan out_;
    std::size_t written_ = 0;
};

class Encoder {
public:
    explicit Encoder(int codeSize) : codeSize_(codeSize), clearCode_(1 << codeSize), width_(codeSize + 1) { Clear(); }

    void Encode(ByteView pixels) {
        for (const std::uint8_t pixel : pixels) {
            if (prefix_ < 0) {
                prefix_ = pixel;
                continue;
            }
            const int key = pixel << kMaxCodeWidth | prefix_;
            Slot& slot = FindSlot(key);
            if (slot.Key == key) {
                prefix_ = slot.Code;
                continue;
            }
            Output(prefix_);
            if (nextCode_ < kTableSize) {
                slot = {key, nextCode_++};
            } else {
                Clear();
            }
            prefix_ = pixel;
        }
    }

    Bytes Finish() {
        if (prefix_ >= 0) Output(prefix_);
        Output(clearCode_ + 1);
        if (bitCount_ > 0) data_.push_back(bits_);
        return std::move(data_);
    }

private:
    struct Slot {
        int Key = -1;
        int Code = 0;
    };
    static constexpr int kSlotCount = 5003;  // a prime, so that every step reaches every slot

    // The slot that holds `key`, or the empty one where it belongs.
    Slot& FindSlot(int key) {
        int index = (key >> kMaxCodeWidth << 4) ^ (key % kTableSize);
        const int step = index == 0 ? 1 : kSlotCount - index;
        while (slots_[index].Key != key && slots_[index].Key >= 0) {
            index -= step;
            if (index < 0) index += kSlotCount;
        }
        return slots_[index];
    }

    void Clear() {
        Output(clearCode_);
        slots_.fill({});
        width_ = codeSize_ + 1;
        nextCode_ = clearCode_ + 2;
    }

    void Output(int code) {
        bits_ |= code << bitCount_;
        for (bitCount_ += width_; bitCount_ >= 8; bitCount_ -= 8) {
            data_.push_back(bits_);
            bits_ >>= 8;
        }
        if (nextCode_ >= 1 << width_ && width_ < kMaxCodeWidth) ++width_;
    }

    int codeSize_;
    int clearCode_;
    int width_;
    int nextCode_ = 0;
    int prefix_ = -1;  // the code of the pixels that are matched and not yet output
    std::array<Slot, kSlotCount> slots_;
    int bits_ = 0;
    int bitCount_ = 0;
    Bytes data_;
};

// Leaves `in` behind the image's data.
bool DecodeImage(ByteReader& in, QSize size, bool interlaced, ByteSpan pixels) {
    const int codeSize = in.AtEnd() ? 0 : in.U8();
    if (codeSize < 2 || codeSize > 9) return false;
    Bytes data;
    gif::ReadSubBlocks(in, [&](ByteView block) { data.insert(data.end(), block.begin(), block.end()); });
    if (!interlaced) return Decoder(codeSize, pixels).Decode(data);

    Bytes fileRows(pixels.size());
    Decoder decoder(codeSize, fileRows);
    if (!decoder.Decode(data)) return false;
    ByteView rest = ByteView(fileRows).first(decoder.Written());
    ForEachInterlacedRow(size, [&](std::size_t offset) {
        const std::size_t length = std::min<std::size_t>(size.width(), rest.size());
        std::copy_n(rest.begin(), length, pixels.begin() + offset);
        rest = rest.subspan(length);
    });
    return true;
}

}  // namespace

void GifLzwDecode(TStream& stream, QSize size, bool interlaced, ByteSpan pixels) {
    ByteReader in(stream);
    if (!DecodeImage(in, size, interlaced, pixels)) in.Seek(0);
}

void GifLzwEncode(TStream& stream, QSize size, bool interlaced, ByteView pixels, int bitsPerPixel) {
    constexpr std::size_t kPacketSize = 254;
    const int codeSize = std::max(bitsPerPixel, 2);
    Encoder encoder(codeSize);
    if (interlaced) {
        ForEachInterlacedRow(size, [&](std::size_t offset) { encoder.Encode(pixels.subspan(offset, size.width())); });
    } else {
        encoder.Encode(pixels);
    }
    ByteWriter out;
    out.U8(codeSize);
    gif::WriteSubBlocks(out, encoder.Finish(), kPacketSize);
    out.U8(0);
    stream.WriteBuffer(out.Data());
}

}  // namespace qm
