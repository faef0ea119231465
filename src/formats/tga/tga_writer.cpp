#include <algorithm>
#include <limits>

#include "formats/common/writing.h"
#include "formats/tga/tga_format.h"
#include "formats/tga/tga_header.h"
#include "imagecore/bitmap/color_words.h"

namespace qm::tga {
namespace {

constexpr int kLargestSide = 0xFFFF;
constexpr std::size_t kLongestLiteral = 127;

template <typename Pixel>
Bytes EncodePackets(ByteView row) {
    std::span pixels(reinterpret_cast<const Pixel*>(row.data()), row.size() / sizeof(Pixel));
    ByteWriter out;
    while (!pixels.empty()) {
        const auto ahead = pixels.first(std::min<std::size_t>(pixels.size(), kLongestPacket));
        const std::size_t beforeRun = std::ranges::adjacent_find(ahead) - ahead.begin();
        const bool isRun = beforeRun == 0;
        const auto differs = [&](const Pixel& pixel) { return pixel != ahead[0]; };
        const std::size_t count =
            isRun ? std::ranges::find_if(ahead, differs) - ahead.begin() : std::min(beforeRun, kLongestLiteral);
        out.U8((isRun ? kRunFlag : 0) | (count - 1));
        out.Write({reinterpret_cast<const std::uint8_t*>(pixels.data()), (isRun ? 1 : count) * sizeof(Pixel)});
        pixels = pixels.subspan(count);
    }
    return out.Take();
}

class FileWriter {
public:
    FileWriter(TStream& stream, QSize size, TIOParamsVals& params, TIEProgressState& progress)
        : stream_(stream),
          header_{.Origin = {params.TGAXPos, params.TGAYPos}, .Size = size},
          params_(params),
          progress_(progress) {}

    void WriteBilevel(const BilevelImage& image);
    void WriteIndexed(const IndexedImage& image);
    void WriteTrueColor(const TIEBitmap& image, const TIEBitmap* alpha);

private:
    using RowSource = std::function<ByteView(int y)>;

    void WriteFile(ImageKind kind, int depth, const RowSource& row, std::span<const TRGB> colorMap = {});
    void TgaWriteRows(const RowSource& row);

    TStream& stream_;
    Header header_;
    TIOParamsVals& params_;
    TIEProgressState& progress_;
};

void FileWriter::WriteFile(ImageKind kind, int depth, const RowSource& row, std::span<const TRGB> colorMap) {
    header_.Kind = kind;
    header_.Depth = depth;
    header_.IsCompressed = params_.TGACompressed;
    if (!colorMap.empty()) {
        header_.ColorMapType = 1;
        header_.ColorCount = static_cast<int>(colorMap.size());
        header_.ColorBits = 24;
    }
    const std::int64_t start = stream_.GetPosition();
    ByteWriter out;
    TgaWriteHeader(out, header_, params_.TGAImageID);
    for (const TRGB color : colorMap) out.Write(std::array{color.B, color.G, color.R});
    stream_.WriteBuffer(out.Take());

    TgaWriteRows(row);

    const std::int64_t offset = stream_.GetPosition() - start;
    const bool isInReach = offset <= std::numeric_limits<std::uint32_t>::max();
    if (isInReach) TgaWriteExtensionArea(out, params_, depth == 32);
    TgaWriteFooter(out, isInReach ? offset : 0);
    stream_.WriteBuffer(out.Take());
}

void FileWriter::TgaWriteRows(const RowSource& row) {
    const auto encode = header_.Depth == 8 ? EncodePackets<std::uint8_t> : EncodePackets<TRGB>;
    progress_.Begin(header_.Size.height());
    for (int y = 0; y < header_.Size.height(); ++y) {
        header_.IsCompressed ? stream_.WriteBuffer(encode(row(y))) : stream_.WriteBuffer(row(y));
        progress_.Advance();
    }
}

// Other programs know no 1-bit pixels either, so the two colours become a colour map of two entries.
void FileWriter::WriteBilevel(const BilevelImage& image) {
    params_.TGACompressed = false;
    params_.ColorMap.assign(image.Palette.begin(), image.Palette.end());
    const TIEBitmap& bits = image.Bitmap();
    Bytes values(header_.Size.width());
    WriteFile(
        ImageKind::ColorMapped, 8,
        [&](int y) {
            const std::uint8_t* row = bits.GetScanLine(y);
            for (std::size_t x = 0; x < values.size(); ++x) values[x] = (row[x / 8] >> (7 - x % 8)) & 1;
            return ByteView(values);
        },
        image.Palette);
}

// Other programs know no 4-bit pixels, so an index takes a byte even where there are only 16 colours.
void FileWriter::WriteIndexed(const IndexedImage& image) {
    const std::span<const TRGB> palette = image.Palette();
    const bool hasAllEntries = palette.size() == kPaletteEntries;
    const bool asGray = hasAllEntries && params_.TGAGrayLevel;
    if (!hasAllEntries) params_.TGACompressed = false;
    params_.ColorMap.assign(palette.begin(), palette.end());

    Bytes values(header_.Size.width());
    const auto row = [&](int y) {
        image.ReadRow(y, values);
        if (asGray) std::ranges::transform(values, values.begin(), [&](int i) { return IERGBToGray(palette[i]); });
        return ByteView(values);
    };
    asGray ? WriteFile(ImageKind::Gray, 8, row) : WriteFile(ImageKind::ColorMapped, 8, row, palette);
}

void FileWriter::WriteTrueColor(const TIEBitmap& image, const TIEBitmap* alpha) {
    if (!alpha) return WriteFile(ImageKind::TrueColor, 24, [&](int y) { return RowBytes(image, y); });
    params_.TGACompressed = false;
    Bytes pixels;
    WriteFile(ImageKind::TrueColor, 32, [&](int y) {
        ReadRowWithAlpha(image, alpha, y, pixels);
        return ByteView(pixels);
    });
}

void WriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    if (bitmap.IsEmpty()) return progress.Abort();
    if (std::max(bitmap.GetWidth(), bitmap.GetHeight()) > kLargestSide) {
        return progress.Abort("The picture is too large for a TGA file");
    }
    FileWriter file(stream, bitmap.GetSize(), params, progress);
    const TIEBitmap* alpha = bitmap.GetMatchingAlphaChannel();
    // Grey, bilevel and colour-mapped pixels have no room for the alpha channel, as the colour map holds 24-bit
    // entries, nor for more colours than a colour map has.
    if (params.SamplesPerPixel == 1 &&
        ((alpha && !alpha->Full) || WantsMoreThanAPalette(bitmap, params.BitsPerSample))) {
        params.BitsPerSample = 8;
        params.SamplesPerPixel = 4;
    }
    if (params.SamplesPerPixel != 1) {
        file.WriteTrueColor(*ConvertedImage(bitmap, {ie24RGB}), alpha);
    } else if (params.BitsPerSample == 1) {
        file.WriteBilevel(BilevelImage(bitmap));
    } else {
        file.WriteIndexed(IndexedImage(bitmap, params.BitsPerSample == 4 ? 16 : kPaletteEntries));
    }
}

}  // namespace
}  // namespace qm::tga

namespace qm {

void TgaWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { tga::WriteImage(stream, bitmap, params, progress); });
}

}  // namespace qm
