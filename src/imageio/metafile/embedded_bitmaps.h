// The bitmaps inside a metafile, and the bitwise operations that put them into the picture.
#pragma once

#include <QImage>
#include <cstdint>

#include "platform/bytes.h"

namespace qm::metafile {

struct Dib {
    QImage Image;  // RGB32, or Mono with its two colours
    bool BottomUp = true;
};

// `pixels` are the rows when they do not follow the header. Both throw EReadError.
Dib ReadDib(ByteView header, ByteView pixels = {});
// Takes the fourth byte of 32-bit pixels as their premultiplied alpha.
QImage ReadDibWithAlpha(ByteView header, ByteView pixels);

// A function of pattern, source and destination as its truth table: bit 4P + 2S + D holds the result.
struct RasterOperation {
    static constexpr std::uint8_t kSourceCopy = 0xCC;
    static constexpr std::uint8_t kPatternCopy = 0xF0;

    std::uint8_t Table = kSourceCopy;

    static RasterOperation FromCode(std::uint32_t code) { return {static_cast<std::uint8_t>(code >> 16)}; }
    bool UsesSource() const { return ((Table >> 2 ^ Table) & 0x33) != 0; }
    bool UsesPattern() const { return Table >> 4 != (Table & 0xF); }

    // All three are 32 bits deep and of one size. Where the source is transparent nothing changes.
    void Apply(const QImage& pattern, const QImage& source, QImage& dest) const;
};

}  // namespace qm::metafile
