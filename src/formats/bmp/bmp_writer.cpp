#include <limits>

#include "formats/bmp/bmp_format.h"
#include "formats/bmp/bmp_header.h"
#include "formats/bmp/bmp_run_lengths.h"
#include "formats/common/packed_indexes.h"
#include "formats/common/writing.h"
#include "imagecore/encoding/bits.h"

namespace qm::bmp {
namespace {

constexpr std::array<std::uint8_t, 2> kEndOfBitmap{0, 1};

// Only 32 bits hold transparency, and only a header that names the alpha mask says that they do.
bool SavesAlpha(const TIEBitmap& bitmap, const TIOParamsVals& params) {
    return TransparencyOf(bitmap) || (bitmap.HasAlphaChannel() && params.BMPAlphaChannel);
}

int ChooseBitCount(const TIEBitmap& bitmap, const TIOParamsVals& params) {
    if (SavesAlpha(bitmap, params)) return 32;
    if (params.BitsPerSample == 1 || params.BitsPerSample == 4) return params.BitsPerSample;
    if (params.SamplesPerPixel == 1 && !WantsMoreThanAPalette(bitmap, params.BitsPerSample)) return 8;
    return bitmap.HasAlphaChannel() ? 32 : 24;
}

// From the picture first, and then from the parameters.
Header ChooseHeader(const TIEBitmap& bitmap, const TIOParamsVals& params) {
    Header header{.Version = params.BMPVersion,
                  .Size = bitmap.GetSize(),
                  .BitCount = ChooseBitCount(bitmap, params),
                  .PixelsPerMeterX = PixelsPerMeter(params.GetDpiX()),
                  .PixelsPerMeterY = PixelsPerMeter(params.GetDpiY())};
    if (SavesAlpha(bitmap, params)) {
        header.Version = TIEBmpVersion::Other;
        header.Coding = Compression::BitFields;
        header.Masks = {.Red = 0xFF0000, .Green = 0xFF00, .Blue = 0xFF, .Alpha = 0xFF000000, .IsAlphaNamed = true};
    } else if (params.BMPCompression == TIEBmpCompression::RLE && header.Version != TIEBmpVersion::OS2v1) {
        if (header.BitCount == 4) header.Coding = Compression::Rle4;
        if (header.BitCount == 8) header.Coding = Compression::Rle8;
    }
    return header;
}

bool FitsHeader(const Header& header) {
    constexpr std::int64_t kMaxImageSize = std::numeric_limits<std::uint32_t>::max() - 2048;  // leaves room for headers
    const auto [width, height] = header.Size;
    if (header.Version == TIEBmpVersion::OS2v1 && std::max(width, height) > 0xFFFF) return false;
    return IERowLength(width, header.BitCount) * height <= kMaxImageSize;
}

class FileWriter {
public:
    FileWriter(TStream& stream, Header& header, TIEProgressState& progress)
        : stream_(stream), header_(header), width_(header.Size.width()), progress_(progress) {}

    void WriteBilevel(const BilevelImage& image);
    void WriteIndexed(const IndexedImage& image);
    void WriteRowsAsTheyAre(const TIEBitmap& image);
    void WriteWithAlpha(const TIEBitmap& image, const TIEBitmap* alpha);

private:
    // `encodeRow` appends the bytes of one image row to an empty buffer.
    void WriteFile(const std::function<void(int y, Bytes& out)>& encodeRow);

    TStream& stream_;
    Header& header_;
    int width_;
    TIEProgressState& progress_;
};

void FileWriter::WriteFile(const std::function<void(int, Bytes&)>& encodeRow) {
    const bool isCompressed = header_.Coding == Compression::Rle4 || header_.Coding == Compression::Rle8;
    const std::int64_t start = stream_.GetPosition();
    stream_.WriteBuffer(WriteHeader(header_));
    const std::int64_t rowsStart = stream_.GetPosition();

    Bytes row;
    progress_.Begin(header_.Size.height());
    for (int y = header_.Size.height() - 1; y >= 0; --y) {
        if (progress_.Aborted()) return;
        row.clear();
        encodeRow(y, row);
        if (!isCompressed) row.resize(IERowLength(width_, header_.BitCount));
        stream_.WriteBuffer(row);
        progress_.Advance();
    }
    if (isCompressed) stream_.WriteBuffer(kEndOfBitmap);

    const std::int64_t end = stream_.GetPosition();
    header_.ImageSize = end - rowsStart;
    stream_.SetPosition(start);
    stream_.WriteBuffer(WriteHeader(header_));
    stream_.SetPosition(end);
}

void FileWriter::WriteBilevel(const BilevelImage& image) {
    header_.Palette.assign(image.Palette.begin(), image.Palette.end());
    WriteRowsAsTheyAre(image.Bitmap());
}

void FileWriter::WriteIndexed(const IndexedImage& image) {
    header_.Palette.assign(image.Palette().begin(), image.Palette().end());
    Bytes indexes(width_);
    WriteFile([&](int y, Bytes& out) {
        image.ReadRow(y, indexes);
        if (header_.Coding == Compression::Rle4) return BmpEncodeRle4Row(indexes, out);
        if (header_.Coding == Compression::Rle8) return BmpEncodeRle8Row(indexes, out);
        if (header_.BitCount == 4) return PackNibbles(indexes, out);
        out = indexes;
    });
}

void FileWriter::WriteRowsAsTheyAre(const TIEBitmap& image) {
    WriteFile([&](int y, Bytes& out) {
        const std::uint8_t* row = image.GetScanLine(y);
        out.assign(row, row + IERowLength(width_, header_.BitCount, 8));
    });
}

void FileWriter::WriteWithAlpha(const TIEBitmap& image, const TIEBitmap* alpha) {
    WriteFile([&](int y, Bytes& out) { ReadRowWithAlpha(image, alpha, y, out); });
}

void WriteBitmap(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    Header header = ChooseHeader(bitmap, params);
    if (bitmap.IsEmpty()) return progress.Abort(kNoPictureToSave);
    if (!FitsHeader(header)) return progress.Abort("The picture is too large for a BMP file of this version");

    FileWriter file(stream, header, progress);
    if (header.BitCount == 1) {
        file.WriteBilevel(BilevelImage(bitmap));
    } else if (header.BitCount <= 8) {
        file.WriteIndexed(IndexedImage(bitmap, 1 << header.BitCount));
    } else if (header.BitCount == 24) {
        file.WriteRowsAsTheyAre(*ConvertedImage(bitmap, {ie24RGB}));
    } else {
        file.WriteWithAlpha(*ConvertedImage(bitmap, {ie24RGB}),
                            header.Masks.IsAlphaNamed ? bitmap.GetMatchingAlphaChannel() : nullptr);
    }
    params.ColorMap = header.Palette;
    params.BMPVersion = header.Version;
    params.BMPAlphaChannel = header.Masks.IsAlphaNamed;
}

}  // namespace
}  // namespace qm::bmp

namespace qm {

void BmpWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { bmp::WriteBitmap(stream, bitmap, params, progress); });
}

}  // namespace qm
