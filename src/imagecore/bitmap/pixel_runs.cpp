#include "imagecore/bitmap/pixel_runs.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/encoding/bits.h"

namespace qm {
namespace {

constexpr OneBitExpandTable IEBuild1BitExpandTable() {
    OneBitExpandTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int bit = 0; bit < 8; ++bit) table[byte][bit] = GrayRGB((byte & (0x80 >> bit)) != 0 ? 255 : 0);
    }
    return table;
}

int BitsToByteBoundary(int bit) {
    return -bit & 7;
}

}  // namespace

constexpr OneBitExpandTable IE1BitExpandTable = IEBuild1BitExpandTable();

void IECopyRGBSwapped(void* dest, const void* source, int count) {
    const auto* from = static_cast<const TRGB*>(source);
    auto* to = static_cast<TRGB*>(dest);
    for (int i = 0; i < count; ++i) to[i] = {.B = from[i].R, .G = from[i].G, .R = from[i].B};
}

void IESwapRGBRun(void* pixels, int count) {
    IECopyRGBSwapped(pixels, pixels, count);
}

void IESwapRGB48Run(void* pixels, int count) {
    auto* pixel = static_cast<std::uint8_t*>(pixels);
    for (int i = 0; i < count; ++i, pixel += 6) std::swap_ranges(pixel, pixel + 2, pixel + 4);
}

void IEInvertBytes(void* buffer, std::size_t count) {
    for (std::uint8_t& byte : std::span(static_cast<std::uint8_t*>(buffer), count)) byte ^= 0xFF;
}

void IECopyBits(std::uint8_t* dest, const std::uint8_t* source, int& destBit, int& sourceBit, int count) {
    for (int i = 0; i < count; ++i) IEPutRowBit(dest, destBit++, IETestRowBit(source, sourceBit++));
}

void IECopyBitsBlock(std::uint8_t* dest, const std::uint8_t* source, int destBit, int sourceBit, int count) {
    if (count < 1 || destBit < 0 || sourceBit < 0) return;
    const int head = std::min(count, BitsToByteBoundary(destBit));
    IECopyBits(dest, source, destBit, sourceBit, head);

    const int wholeBytes = (count - head) / 8;
    const int shift = sourceBit % 8;
    const std::uint8_t* from = source + sourceBit / 8;
    std::uint8_t* to = dest + destBit / 8;
    if (shift == 0) {
        std::memcpy(to, from, wholeBytes);
    } else {
        for (int i = 0; i < wholeBytes; ++i)
            to[i] = static_cast<std::uint8_t>(from[i] << shift | from[i + 1] >> (8 - shift));
    }
    destBit += wholeBytes * 8;
    sourceBit += wholeBytes * 8;
    IECopyBits(dest, source, destBit, sourceBit, (count - head) % 8);
}

void FillBits(std::uint8_t* row, int firstBit, int count, bool value) {
    if (count < 1) return;
    const int end = firstBit + count;
    int bit = firstBit;
    while (bit < end && bit % 8 != 0) IEPutRowBit(row, bit++, value);
    const int wholeBytes = (end - bit) / 8;
    std::memset(row + bit / 8, value ? 0xFF : 0, wholeBytes);
    for (bit += wholeBytes * 8; bit < end; ++bit) IEPutRowBit(row, bit, value);
}

void Expand1BitRow(TRGB* dest, const std::uint8_t* source, int width) {
    for (; width >= 8; width -= 8) dest = std::ranges::copy(IE1BitExpandTable[*source++], dest).out;
    if (width > 0) std::copy_n(IE1BitExpandTable[*source].begin(), width, dest);
}

}  // namespace qm
