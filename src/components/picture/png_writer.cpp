#include "components/picture/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <numeric>
#include <utility>

#include "platform/io/byte_writer.h"

namespace qm::formpicture {
namespace {

constexpr std::size_t kPaletteLimit = 256;

struct Census {
    std::vector<QRgb> Values;  // in order of first appearance; counting stops one past a full palette
    bool AllGrey = true;
    std::optional<QRgb> Key;  // the one transparent value
    bool NeedsAlpha = false;  // a key cannot express the transparency
};

Census TakeCensus(std::span<const QRgb> pixels) {
    Census census;
    std::optional<QRgb> previous;
    for (const QRgb pixel : pixels) {
        if (std::exchange(previous, pixel) == pixel) continue;
        if (census.Values.size() <= kPaletteLimit && std::ranges::find(census.Values, pixel) == census.Values.end()) {
            census.Values.push_back(pixel);
        }
        census.AllGrey &= qIsGray(pixel);
        if (qAlpha(pixel) == 0 && !census.Key) census.Key = pixel;
        census.NeedsAlpha |= qAlpha(pixel) != 255 && pixel != census.Key;
    }
    // A key would also wipe out the opaque pixels of its colour.
    if (census.Key && std::ranges::find(pixels, *census.Key | ~RGB_MASK) != pixels.end()) census.NeedsAlpha = true;
    return census;
}

int IndexDepth(std::size_t values) {
    int depth = 1;
    while (values > std::size_t{1} << depth) depth *= 2;
    return depth;
}

bool IsBlackOrWhite(QRgb pixel) {
    return (pixel & RGB_MASK) == 0 || (pixel & RGB_MASK) == RGB_MASK;
}

// The filter type, then the row as that filter leaves it.
Bytes Filtered(int filter, ByteView row, ByteView above, std::size_t step) {
    Bytes line(1 + row.size(), filter);
    for (std::size_t i = 0; i < row.size(); ++i) line[1 + i] = row[i] - Predict(filter, row, above, i, step);
    return line;
}

std::size_t Cost(const Bytes& line) {
    return std::accumulate(line.begin() + 1, line.end(), std::size_t{0});
}

Bytes Deflate(ByteView data) {
    uLongf size = compressBound(data.size());
    Bytes compressed(size);
    CheckZlib(compress2(compressed.data(), &size, data.data(), data.size(), Z_BEST_COMPRESSION));
    compressed.resize(size);
    return compressed;
}

void WriteChunk(TStream& stream, std::string_view type, ByteView data) {
    ByteWriter chunk(ByteOrder::Big);
    chunk.U32(data.size());
    chunk.Text(type);
    chunk.Write(data);
    chunk.U32(ChunkCrc(AsBytes(type), data));
    stream.WriteBuffer(chunk.Data());
}

}  // namespace

TPNGWriter::TPNGWriter(TDIB32 image) : image_(std::move(image)) {
    if (image_.IsEmpty()) throw Exception("Invalid dimensions");
    ChooseLayout();
}

void TPNGWriter::ChooseLayout() {
    const std::span<const QRgb> firstRow = std::as_const(image_).Row(0);
    Census census = TakeCensus({firstRow.data(), firstRow.size() * image_.GetHeight()});
    if (census.Values.size() <= kPaletteLimit) {
        const int depth = IndexDepth(census.Values.size());
        const bool levelsFit = depth == 8 || (depth == 1 && std::ranges::all_of(census.Values, IsBlackOrWhite));
        layout_ = {levelsFit && census.AllGrey && !census.NeedsAlpha ? ColorType::Grey : ColorType::Palette, depth};
    } else if (census.NeedsAlpha) {
        layout_ = {census.AllGrey ? ColorType::GreyAlpha : ColorType::Rgba, 8};
    } else {
        layout_ = {census.AllGrey ? ColorType::Grey : ColorType::Rgb, 8};
    }
    if (layout_.Type == ColorType::Palette) {
        palette_ = std::move(census.Values);
    } else if (!census.NeedsAlpha) {
        key_ = census.Key;
    }
}

void TPNGWriter::SaveToStream(TStream& stream) const {
    stream.WriteBuffer(AsBytes(kSignature));
    WriteChunk(stream, "IHDR", Header());
    if (!palette_.empty()) WriteChunk(stream, "PLTE", Palette());
    if (const Bytes transparency = Transparency(); !transparency.empty()) WriteChunk(stream, "tRNS", transparency);
    WriteChunk(stream, "IDAT", Deflate(FilteredRows()));
    WriteChunk(stream, "IEND", {});
}

Bytes TPNGWriter::Header() const {
    ByteWriter header(ByteOrder::Big);
    header.I32(image_.GetWidth());
    header.I32(image_.GetHeight());
    header.U8(layout_.Depth);
    header.Put<ColorType>(layout_.Type);
    header.Zeros(3);  // compression, filter and interlace methods
    return header.Take();
}

Bytes TPNGWriter::Palette() const {
    ByteWriter entries;
    for (const QRgb entry : palette_) {
        for (const int level : {qRed(entry), qGreen(entry), qBlue(entry)}) entries.U8(level);
    }
    return entries.Take();
}

Bytes TPNGWriter::Transparency() const {
    if (!key_) {
        Bytes alphas;
        for (const QRgb entry : palette_) alphas.push_back(qAlpha(entry));
        while (!alphas.empty() && alphas.back() == 255) alphas.pop_back();
        return alphas;
    }
    ByteWriter key(ByteOrder::Big);
    if (layout_.Type == ColorType::Rgb) {
        key.U16(qRed(*key_));
        key.U16(qGreen(*key_));
    }
    key.U16(qBlue(*key_) & ((1 << layout_.Depth) - 1));
    return key.Take();
}

Bytes TPNGWriter::PackRow(int y) const {
    Bytes row(layout_.RowBytes(image_.GetWidth()));
    std::size_t bit = 0;
    const auto put = [&](std::ptrdiff_t sample) {
        row[bit / 8] |= (sample & ((1 << layout_.Depth) - 1)) << (8 - layout_.Depth - bit % 8);
        bit += layout_.Depth;
    };
    const int samples = layout_.SamplesPerPixel();
    for (const QRgb pixel : image_.Row(y)) {
        if (samples >= 3) {
            put(qRed(pixel));
            put(qGreen(pixel));
        }
        put(palette_.empty() ? qBlue(pixel) : std::ranges::find(palette_, pixel) - palette_.begin());
        if (samples % 2 == 0) put(qAlpha(pixel));
    }
    return row;
}

Bytes TPNGWriter::FilteredRows() const {
    const int filters = palette_.empty() && layout_.Depth == 8 ? kFilterCount : 1;
    ByteWriter rows;
    Bytes above(layout_.RowBytes(image_.GetWidth()));
    for (int y = 0; y < image_.GetHeight(); ++y) {
        Bytes row = PackRow(y);
        std::vector<Bytes> candidates;
        candidates.reserve(filters);
        for (int filter = 0; filter < filters; ++filter)
            candidates.push_back(Filtered(filter, row, above, layout_.FilterStep()));
        rows.Write(*std::ranges::min_element(candidates, {}, Cost));
        above = std::move(row);
    }
    return rows.Take();
}

}  // namespace qm::formpicture
