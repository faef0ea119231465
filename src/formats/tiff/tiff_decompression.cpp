#include "formats/tiff/tiff_decompression.h"

#include <algorithm>

#include "formats/tiff/ccitt.h"
#include "formats/tiff/pack_bits.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/streams/simple_streams.h"
#include "imagecore/streams/zlib_streams.h"

namespace qm::tiff {
namespace {

CcittCoding FaxCodingOf(const TTIFFVars& page) {
    if (page.Coding == Compression::Huffman) return CcittCoding::Huffman;
    if (page.Coding == Compression::Group4) return CcittCoding::Group4;
    return page.T4Options & kTwoDimensionalCoding ? CcittCoding::Group3TwoD : CcittCoding::Group3;
}

void DecodeFax(const TTIFFVars& page, ByteView data, ByteSpan rows, std::size_t rowSize) {
    CcittDecoder decoder(data, FaxCodingOf(page), page.BlockSize.width(), page.T4Options & kFillBeforeEndOfLine);
    for (std::size_t offset = 0; offset < rows.size(); offset += rowSize) decoder.DecodeRow(&rows[offset]);
    IEInvertBytes(rows.data(), rows.size());  // the runs that the codes call white are those of zeros
}

// Whether the packets filled every row.
bool DecodePackBits(ByteView data, ByteSpan rows, std::size_t rowSize) {
    for (; !rows.empty(); rows = rows.subspan(rowSize)) {
        if (TiffPackBitsDecodeRow(data, rows.first(rowSize)) < rowSize) return false;
    }
    return true;
}

bool Inflate(ByteView data, ByteSpan rows) {
    TIEMemStream source(data);
    try {
        return TZDecompressionStream(source).Read(rows) == rows.size();
    } catch (const EZLibError&) {
        return false;
    }
}

// Not every writer that announces the other fill order applies it to deflated data.
bool IsReversed(const TTIFFVars& page, ByteView data) {
    const bool hasZlibHeader = !data.empty() && (data.front() & 0x0F) == 8;  // RFC 1950 2.2
    return page.FillOrder == kReversedFillOrder && !(page.IsDeflated() && hasZlibHeader);
}

}  // namespace

double MaxExpansionOf(const TTIFFVars& page) {
    constexpr int kWidestFaxRow = 1 << 16;
    if (page.IsFax() && page.Holds(1, 1)) return std::clamp(page.BlockSize.width(), 256, kWidestFaxRow);  // a row a bit
    switch (page.Coding) {
        case Compression::None: return 1;
        case Compression::PackBits: return 64;
        case Compression::AdobeDeflate:
        case Compression::Deflate: return 1032;
        case Compression::Jpeg: return 2048;
        case Compression::Lzw: return 2560;
        default: throw CorruptInput("Unsupported TIFF compression");
    }
}

bool DecompressBlock(const TTIFFVars& page, ByteView data, ByteSpan rows, std::size_t rowSize,
                     TiffLzwDecodeHook decodeLzw) {
    std::ranges::fill(rows, 0);
    if (page.Coding == Compression::Lzw) return decodeLzw(data, rows, page.FillOrder);
    Bytes reordered;
    if (IsReversed(page, data)) {
        reordered = ToBytes(data);
        ReverseFillOrder(reordered);
        data = reordered;
    }

    if (page.IsDeflated()) return Inflate(data, rows);
    if (page.IsFax()) {
        DecodeFax(page, data, rows, rowSize);
    } else if (page.Coding == Compression::PackBits) {
        return DecodePackBits(data, rows, rowSize);
    } else {
        std::copy_n(data.begin(), std::min(data.size(), rows.size()), rows.begin());
        return data.size() >= rows.size();
    }
    return true;
}

}  // namespace qm::tiff
