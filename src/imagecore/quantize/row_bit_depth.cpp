#include <algorithm>

#include "imagecore/encoding/bits.h"
#include "imagecore/quantize/quantizer.h"

namespace qm {
namespace {

// Packed indexes lie with the leftmost pixel in the most significant bits.
int ShiftOfIndex(int bits, std::ptrdiff_t x) {
    return 8 - bits - static_cast<int>(x * bits % 8);
}

int LoadIndex(const std::uint8_t* row, int bits, std::ptrdiff_t x) {
    return row[x * bits / 8] >> ShiftOfIndex(bits, x) & ((1 << bits) - 1);
}

// The row starts out cleared.
void StoreIndex(std::uint8_t* row, int bits, std::ptrdiff_t x, int index) {
    row[x * bits / 8] |= static_cast<std::uint8_t>((index & ((1 << bits) - 1)) << ShiftOfIndex(bits, x));
}

TRGB LoadColor(const std::uint8_t* row, int bits, std::ptrdiff_t x, std::span<const TRGB> palette) {
    if (bits > 8) return *reinterpret_cast<const TRGB*>(row + x * (bits / 8));
    const std::size_t index = LoadIndex(row, bits, x);
    return index < palette.size() ? palette[index] : TRGB{};
}

bool IsConvertible(int sourceBits, int destBits) {
    switch (destBits) {
        case 1: return sourceBits == 1 || sourceBits == 8;
        case 4: return sourceBits == 1 || sourceBits == 4 || sourceBits == 24;
        case 8: return sourceBits == 1 || sourceBits == 4 || sourceBits == 8 || sourceBits == 24;
        default: return sourceBits == 32 || IsConvertible(sourceBits, 8);
    }
}

}  // namespace

int IEConvertRowBitDepth(const std::uint8_t* source, std::uint8_t* dest, int sourceBits, int destBits, int count,
                         std::span<const TRGB> palette, const TIEQuantizer* quantizer) {
    if (destBits != 1 && destBits != 4 && destBits != 8 && destBits != 24) return 0;
    const int length = static_cast<int>(IERowLength(count, destBits, 8));
    if (!IsConvertible(sourceBits, destBits)) return length;

    if (sourceBits == destBits) {
        std::copy_n(source, length, dest);
    } else if (destBits == 24) {
        for (int x = 0; x < count; ++x) reinterpret_cast<TRGB*>(dest)[x] = LoadColor(source, sourceBits, x, palette);
    } else {
        std::fill_n(dest, length, 0);
        for (int x = 0; x < count; ++x) {
            const bool indexed = sourceBits <= 8;
            StoreIndex(
                dest, destBits, x,
                indexed ? LoadIndex(source, sourceBits, x) : quantizer->RGBToIndex(LoadColor(source, 24, x, {})));
        }
    }
    return length;
}

}  // namespace qm
