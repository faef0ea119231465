#include "formats/tiff/tiff_lzw.h"

#include <array>

#include "formats/tiff/bit_packing.h"

namespace qm::tiff {
namespace {

constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstStringCode = 258;
constexpr int kMinCodeWidth = 9;
constexpr int kMaxCodeWidth = 12;
constexpr int kTableSize = 1 << kMaxCodeWidth;

// Every string of the table has been output before, so an entry only has to say where.
struct String {
    std::size_t Start;
    std::size_t Length;
};

// Appends the string to the first `written` bytes of `out` as far as it fits, and answers the bytes appended.
std::size_t TiffLzwOutputString(String string, ByteSpan out, std::size_t written) {
    constexpr std::size_t kShortString = 16;
    const std::size_t room = out.size() - written;
    const std::size_t last = std::min(string.Length, room) - 1;
    // A copy of fixed size is a single instruction; what it copies in excess is overwritten or cleared later.
    if (last < kShortString && room >= kShortString) {
        std::memmove(&out[written], &out[string.Start], kShortString);
    } else {
        std::memcpy(&out[written], &out[string.Start], last);
    }
    // In the newest entry the last byte is the first one that this very call writes.
    out[written + last] = out[string.Start + last];
    return last + 1;
}

bool TiffLzwDecodeStrip(BitReader codes, ByteSpan out) {
    std::array<String, kTableSize> table;
    int nextCode = kFirstStringCode;
    int width = kMinCodeWidth;
    String previous{};
    std::size_t written = 0;
    const auto stop = [&](bool isSound) {
        std::ranges::fill(out.subspan(written), 0);
        return isSound;
    };

    while (written < out.size()) {
        const int code = codes.Read(width);
        if (codes.IsOverrun()) return stop(false);
        if (code == kEndCode) return stop(true);
        if (code == kClearCode) {
            nextCode = kFirstStringCode;
            width = kMinCodeWidth;
            previous = {};
            continue;
        }
        if (previous.Length == 0) {
            if (code >= kFirstStringCode) return stop(false);
        } else {
            if (code > nextCode) return stop(true);
            if (nextCode == kTableSize) return stop(false);
            table[nextCode++] = {previous.Start, previous.Length + 1};
            if (nextCode + 1 == 1 << width && width < kMaxCodeWidth) ++width;
        }
        previous = {written, 1};
        if (code < kClearCode) {
            out[written] = code;
        } else {
            previous.Length = TiffLzwOutputString(table[code], out, written);
        }
        written += previous.Length;
    }
    return true;
}

// Finds the code of a known string followed by one more byte. A slot holds that pair above the code; 0 is empty.
class Dictionary {
public:
    static std::uint32_t KeyOf(int prefix, std::uint8_t byte) { return byte << kMaxCodeWidth | prefix; }

    void TiffLzwEncoderClearHash() { slots_.fill(0); }

    // The slot that holds the pair, or the empty one where it belongs.
    std::uint32_t& Find(int prefix, std::uint8_t byte) {
        const std::uint32_t key = KeyOf(prefix, byte);
        std::uint32_t index = (byte * 0x9E5u ^ prefix << 2) % kSlotCount;
        while (slots_[index] != 0 && slots_[index] >> kMaxCodeWidth != key) index = (index + 1) % kSlotCount;
        return slots_[index];
    }

private:
    static constexpr std::uint32_t kSlotCount = 4 * kTableSize;

    std::array<std::uint32_t, kSlotCount> slots_{};
};

Bytes TiffLzwEncodeBlock(ByteView data) {
    constexpr int kLastCodeUsed = kTableSize - 3;
    BitWriter out;
    Dictionary dictionary;
    int nextCode = kFirstStringCode;
    int width = kMinCodeWidth;
    const auto put = [&](int code) {
        out.Put(code, width);
        if (nextCode + 1 == 1 << width) ++width;
    };

    put(kClearCode);
    if (!data.empty()) {
        int prefix = data.front();
        for (const std::uint8_t byte : data.subspan(1)) {
            std::uint32_t& slot = dictionary.Find(prefix, byte);
            if (slot != 0) {
                prefix = slot % kTableSize;
                continue;
            }
            put(prefix);
            if (nextCode <= kLastCodeUsed) {
                slot = Dictionary::KeyOf(prefix, byte) << kMaxCodeWidth | nextCode++;
            } else {
                put(kClearCode);
                dictionary.TiffLzwEncoderClearHash();
                nextCode = kFirstStringCode;
                width = kMinCodeWidth;
            }
            prefix = byte;
        }
        put(prefix);
    }
    put(kEndCode);
    return out.Take();
}

}  // namespace
}  // namespace qm::tiff

namespace qm {

bool TiffLzwDecode(ByteView strip, ByteSpan out, int fillOrder) {
    Bytes reversed;
    if (fillOrder == tiff::kReversedFillOrder) {
        reversed = ToBytes(strip);
        tiff::ReverseFillOrder(reversed);
        strip = reversed;
    }
    return tiff::TiffLzwDecodeStrip(tiff::BitReader(strip), out);
}

void TiffLzwEncode(ByteView strip, TStream& stream) {
    stream.WriteBuffer(tiff::TiffLzwEncodeBlock(strip));
}

}  // namespace qm
