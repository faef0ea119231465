#include <algorithm>

#include "formats/common/packed_indexes.h"
#include "formats/common/reading.h"
#include "formats/tga/tga_format.h"
#include "formats/tga/tga_header.h"
#include "imagecore/encoding/bits.h"
#include "platform/arithmetic.h"
#include "platform/text_encoding.h"

namespace qm::tga {
namespace {

using Palette = std::array<TRGB32, kPaletteEntries>;

constexpr TRGB32 Opaque(int red, int green, int blue) {
    return {ClampByte(blue), ClampByte(green), ClampByte(red), 255};
}

// A pixel or a colour map entry of two, three or four bytes.
TRGB32 ColorOf(ByteView bytes) {
    if (bytes.size() == 4) return {bytes[0], bytes[1], bytes[2], bytes[3]};
    if (bytes.size() == 3) return {bytes[0], bytes[1], bytes[2], 255};
    const int word = Load<std::uint16_t>(bytes.data());
    return Opaque((word >> 10 & 31) * 8, (word >> 5 & 31) * 8, (word & 31) * 8);
}

// Greys for 8 bits without a colour map; else 3-3-2 bits of red, green and blue wherever the map has no entry.
Palette ReadPalette(ByteReader& in, const Header& header) {
    const bool hasMap = header.ColorMapType == 1;
    Palette palette;
    for (int i = 0; i < kPaletteEntries; ++i) {
        palette[i] = !hasMap && header.Depth == 8
                         ? Opaque(i, i, i)
                         : Opaque((i >> 5) * 32 + 28, (i >> 2 & 7) * 32 + 28, (i & 3) * 64 + 60);
    }
    if (!hasMap || header.ColorCount == 0) return palette;

    const int entrySize = CeilDiv(header.ColorBits, 8);
    if (entrySize < 2 || entrySize > 4) throw CorruptInput("Impossible colour map");
    for (int i = header.FirstColor; i < header.FirstColor + header.ColorCount; ++i) {
        const TRGB32 color = ColorOf(in.View(entrySize));
        if (i < kPaletteEntries) palette[i] = color;
    }
    return palette;
}

void Describe(const Header& header, const Palette& palette, TIOParamsVals& params) {
    params.SetImageCount(1);
    params.SetImageSize(header.Size);
    SetDefaultResolution(params);
    params.TGAXPos = header.Origin.x();
    params.TGAYPos = header.Origin.y();
    params.TGACompressed = header.IsCompressed;
    if (header.Depth != 4) {
        params.BitsPerSample = header.Depth == 16 ? 5 : std::min(header.Depth, 8);
        params.SamplesPerPixel = header.Depth <= 8 ? 1 : header.Depth == 32 ? 4 : 3;
    }

    params.FreeColorMap();
    if (header.ColorMapType == 1) {
        for (const TRGB32 color : std::span(palette).first(std::min(header.ColorCount, kPaletteEntries))) {
            params.ColorMap.push_back({color.B, color.G, color.R});
        }
        params.TGAGrayLevel = false;
    } else if (header.Depth == 8) {
        params.TGAGrayLevel = true;
    }
}

// Delivers the rows as an uncompressed file would hold them. A packet may cross the end of a row, and below 8 bits it
// counts bytes.
class RowDecoder {
public:
    RowDecoder(ByteReader& in, const Header& header)
        : in_(in),
          isCompressed_(header.IsCompressed),
          pixelSize_(CeilDiv(header.Depth, 8)),
          row_(IERowLength(header.Size.width(), header.Depth, 8)) {}

    ByteView TgaReadRow() {
        if (!isCompressed_) return in_.View(std::ssize(row_));
        for (ByteSpan rest = row_; !rest.empty();) {
            if (pending_ == 0) BeginPacket();
            const ByteSpan part = rest.first(std::min(pending_, rest.size()));
            isRun_ ? Repeat(part) : in_.Read(part);
            pending_ -= part.size();
            rest = rest.subspan(part.size());
        }
        return row_;
    }

private:
    void BeginPacket() {
        const std::uint8_t head = in_.U8();
        pending_ = ((head & ~kRunFlag) + 1) * pixelSize_;
        isRun_ = head & kRunFlag;
        if (isRun_) in_.Read(std::span(pixel_).first(pixelSize_));
    }

    void Repeat(ByteSpan out) const {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = i < pixelSize_ ? pixel_[i] : out[i - pixelSize_];
    }

    ByteReader& in_;
    bool isCompressed_;
    std::size_t pixelSize_;
    Bytes row_;
    std::size_t pending_ = 0;  // bytes that the current packet has yet to give
    bool isRun_ = false;
    std::array<std::uint8_t, 4> pixel_{};
};

void ForEachRow(ByteReader& in, const Header& header, TIEProgressState& progress,
                const std::function<void(int y, ByteView row)>& store) {
    RowDecoder decoder(in, header);
    const int height = header.Size.height();
    progress.Begin(height);
    for (int row = 0; row < height && !progress.Aborted(); ++row) {
        store(header.IsTopDown ? row : height - 1 - row, decoder.TgaReadRow());
        progress.Advance();
    }
}

void ExpandRow(ByteView row, int depth, const Palette& palette, std::span<TRGB32> pixels) {
    if (depth > 8) {
        const std::size_t size = depth / 8;
        for (std::size_t x = 0; x < pixels.size(); ++x) pixels[x] = ColorOf(row.subspan(x * size, size));
    } else {
        Bytes indexes(pixels.size());
        UnpackIndexes(row, depth, indexes);
        std::ranges::transform(indexes, pixels.begin(), [&](std::uint8_t index) { return palette[index]; });
    }
}

void ReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const TgaReadOptions& options,
               TIEProgressState& progress) {
    ByteReader in(stream);
    TgaReadExtensionArea(in, params);
    in.Seek(0);
    const Header header = TgaReadHeader(in);
    params.TGAImageID = DecodeText(UpToZero(in.View(header.IdLength)));
    const Palette palette = ReadPalette(in, header);
    Describe(header, palette, params);
    if (options.ParamsOnly) return;
    if (header.Depth == 16 && header.Kind != ImageKind::TrueColor) throw CorruptInput("Unsupported 16-bit pixels");
    RequirePlausibleSize(header.Size, in.Remaining(), (header.IsCompressed ? kLongestPacket : 1) * 8.0 / header.Depth);

    if (header.Depth == 1) {
        AllocateImage(bitmap, header.Size, ie1g);
        ForEachRow(in, header, progress, [&](int y, ByteView bits) { std::ranges::copy(bits, bitmap.GetScanLine(y)); });
        return;
    }
    AllocateImage(bitmap, header.Size, ie24RGB);
    const bool hasAlpha = header.Depth == 32 || (header.ColorMapType == 1 && header.ColorBits == 32);
    TIEBitmap* alpha = hasAlpha && !options.IgnoreAlpha ? &BeginAlphaChannel(bitmap) : nullptr;
    std::vector<TRGB32> pixels(header.Size.width());
    ForEachRow(in, header, progress, [&](int y, ByteView row) {
        ExpandRow(row, header.Depth, palette, pixels);
        if (header.IsRightToLeft) std::ranges::reverse(pixels);
        StoreRowWithAlpha(pixels, y, bitmap, alpha);
    });
    if (alpha && alpha->IsAllZero()) bitmap.RemoveAlphaChannel();
}

}  // namespace
}  // namespace qm::tga

namespace qm {

// A portable anymap cannot pass: its second byte is a digit, and no colour map type.
bool IsTgaStream(TStream& stream) {
    return TestContent(stream, [](ByteReader& in) { return tga::TgaReadHeader(in).ColorMapType <= 1; });
}

void TgaReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const TgaReadOptions& options,
                  TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { tga::ReadImage(stream, bitmap, params, options, progress); });
}

void TgaReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress) {
    TgaReadImage(stream, bitmap, params, TgaReadOptions{.ParamsOnly = paramsOnly}, progress);
}

}  // namespace qm
