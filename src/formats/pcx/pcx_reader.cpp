#include <algorithm>

#include "formats/common/packed_indexes.h"
#include "formats/common/reading.h"
#include "formats/pcx/pcx_format.h"
#include "formats/pcx/pcx_header.h"
#include "imagecore/encoding/bits.h"

namespace qm::pcx {
namespace {

constexpr int kTrailingPaletteSize = 3 * kPaletteEntries;

enum class Layout : std::uint8_t { Bilevel, Indexed, BitPlanes, ColorPlanes, Unsupported };

Layout LayoutOf(const Header& header) {
    const auto has = [&](int planes, int bits) { return header.Planes == planes && header.BitsPerPlane == bits; };
    if (has(1, 1)) return Layout::Bilevel;
    if (has(1, 4) || has(1, 8)) return Layout::Indexed;
    if (has(4, 1)) return Layout::BitPlanes;
    return has(3, 8) ? Layout::ColorPlanes : Layout::Unsupported;
}

void Describe(const Header& header, TIOParamsVals& params) {
    params.SetImageCount(1);
    params.SetImageSize(header.Size);
    if (header.DpiX == 0 || header.DpiY == 0) {
        SetDefaultResolution(params);
    } else {
        params.SetDpiX(header.DpiX);
        params.SetDpiY(header.DpiY);
    }
    params.PCXVersion = header.Version;
    const bool hasBitPlanes = LayoutOf(header) == Layout::BitPlanes;
    params.BitsPerSample = hasBitPlanes ? 4 : header.BitsPerPlane;
    params.SamplesPerPixel = hasBitPlanes ? 1 : header.Planes;

    const bool isTrueColor = header.BitsPerPlane == 8 && header.Planes > 1;
    params.ColorMap = header.Palette;
    params.ColorMap.resize(isTrueColor ? 0 : std::min<std::size_t>(1 << params.BitsPerSample, header.Palette.size()));
}

// Runs may cross the ends of planes and rows, so the whole image is one stream of them.
class RowDecoder {
public:
    RowDecoder(ByteView data, const Header& header)
        : in_(data), header_(header), row_(header.Planes * header.BytesPerLine) {}

    // Calls `store` with each row's number, while Plane gives its bytes.
    void ForEachRow(TIEProgressState& progress, const std::function<void(int y)>& store) {
        progress.Begin(header_.Size.height());
        progress.Report(0);
        for (int y = 0; y < header_.Size.height() && !progress.Aborted(); ++y) {
            for (int plane = 0; plane < header_.Planes; ++plane) PcxDecodePlaneRow(Plane(plane));
            store(y);
            progress.Advance();
        }
    }

    ByteSpan Plane(int plane) { return ByteSpan(row_).subspan(plane * header_.BytesPerLine, header_.BytesPerLine); }

    // Decodes every row and says where they end.
    std::int64_t EndOfRows() {
        for (int y = 0; y < header_.Size.height(); ++y) {
            for (int plane = 0; plane < header_.Planes; ++plane) PcxDecodePlaneRow(Plane(plane));
        }
        return in_.Position();
    }

private:
    void PcxDecodePlaneRow(ByteSpan line) {
        if (!header_.IsCompressed) return in_.Read(line);
        for (std::uint8_t& byte : line) {
            while (runLength_ == 0) ReadRun();
            byte = runValue_;
            --runLength_;
        }
    }

    void ReadRun() {
        const std::uint8_t code = in_.U8();
        runLength_ = code < kRunFlags ? 1 : code & kLongestRun;
        runValue_ = code < kRunFlags ? code : in_.U8();
    }

    ByteReader in_;
    const Header& header_;
    Bytes row_;
    int runLength_ = 0;
    std::uint8_t runValue_ = 0;
};

// The palette of 256 colours follows the rows behind the byte 12, or, for writers that leave bytes between them, ends
// the file. A file that has none, such as one cut short, cannot be shown.
std::vector<TRGB> ReadTrailingPalette(ByteView data, const Header& header) {
    constexpr std::uint8_t kPaletteMarker = 12;
    constexpr std::int64_t kMarkedSize = 1 + kTrailingPaletteSize;
    const std::int64_t rowsEnd = RowDecoder(data, header).EndOfRows();
    const std::int64_t size = std::ssize(data);
    for (const std::int64_t marker : {rowsEnd, std::max(size - kMarkedSize, rowsEnd)}) {
        if (size - marker < kMarkedSize || data[marker] != kPaletteMarker) continue;
        ByteReader palette(data.subspan(marker + 1, kTrailingPaletteSize));
        return ReadPalette(palette, kPaletteEntries);
    }
    throw CorruptInput("No palette behind the rows");
}

// Most writers leave the colour map of a bilevel picture empty, some fill it with black and white; the others mean
// their two colours.
bool HasBilevelColors(const Header& header) {
    const TRGB first = header.Palette[0];
    const TRGB second = header.Palette[1];
    return first == second || (first == TRGB{0, 0, 0} && second == TRGB{255, 255, 255});
}

void ReadBilevel(RowDecoder& rows, QSize size, TIEBitmap& bitmap, TIEProgressState& progress) {
    AllocateImage(bitmap, size, ie1g);
    rows.ForEachRow(progress, [&](int y) {
        std::ranges::copy(rows.Plane(0).first(IERowLength(size.width(), 1, 8)), bitmap.GetScanLine(y));
    });
}

// Each further plane holds the next bit of the indexes.
void ReadIndexed(RowDecoder& rows, const Header& header, TIEBitmap& bitmap, TIEProgressState& progress) {
    IndexedRowStore store(bitmap, header.Size, header.Palette, false);
    Bytes indexes(header.Size.width());
    rows.ForEachRow(progress, [&](int y) {
        UnpackIndexes(rows.Plane(0), header.BitsPerPlane, indexes);
        for (int plane = 1; plane < header.Planes; ++plane) {
            const std::uint8_t* bits = rows.Plane(plane).data();
            for (int x = 0; x < header.Size.width(); ++x) indexes[x] |= IETestRowBit(bits, x) << plane;
        }
        store.Store(y, indexes);
    });
}

void ReadColorPlanes(RowDecoder& rows, QSize size, TIEBitmap& bitmap, TIEProgressState& progress) {
    AllocateImage(bitmap, size, ie24RGB);
    const ByteView red = rows.Plane(0);
    const ByteView green = rows.Plane(1);
    const ByteView blue = rows.Plane(2);
    rows.ForEachRow(progress, [&](int y) {
        TRGB* colors = bitmap.Row<TRGB>(y);
        for (int x = 0; x < size.width(); ++x) colors[x] = {blue[x], green[x], red[x]};
    });
}

void ReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const PcxReadOptions& options,
               TIEProgressState& progress) {
    ByteReader in(stream);
    Header header = ReadHeader(in);
    const std::int64_t end = std::min(options.Size, in.Size());
    if (end < kHeaderSize) throw TruncatedInput();
    const ByteView data = in.View(end - kHeaderSize);
    if (header.HasTrailingPalette()) header.Palette = ReadTrailingPalette(data, header);
    Describe(header, params);
    if (options.ParamsOnly) return;

    const Layout layout = LayoutOf(header);
    if (layout == Layout::Unsupported) throw CorruptInput("Unsupported planes or bit count");
    if (header.BytesPerLine < IERowLength(header.Size.width(), header.BitsPerPlane, 8)) {
        throw CorruptInput("Lines too short for the width");
    }
    RequirePlausibleSize(header.Size, end, kLongestRun / 2.0 * 8 / (header.BitsPerPlane * header.Planes));

    RowDecoder rows(data, header);
    switch (layout) {
        case Layout::Bilevel:
            if (!HasBilevelColors(header)) return ReadIndexed(rows, header, bitmap, progress);
            return ReadBilevel(rows, header.Size, bitmap, progress);
        case Layout::ColorPlanes: return ReadColorPlanes(rows, header.Size, bitmap, progress);
        default: return ReadIndexed(rows, header, bitmap, progress);
    }
}

}  // namespace
}  // namespace qm::pcx

namespace qm {

void PcxReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const PcxReadOptions& options,
                  TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { pcx::ReadImage(stream, bitmap, params, options, progress); });
}

void PcxReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress) {
    PcxReadImage(stream, bitmap, params, {.ParamsOnly = paramsOnly, .Size = RemainingBytes(stream)}, progress);
}

}  // namespace qm
