#include <algorithm>
#include <optional>

#include "formats/common/packed_indexes.h"
#include "formats/common/writing.h"
#include "formats/pcx/pcx_format.h"
#include "formats/pcx/pcx_header.h"
#include "imagecore/encoding/bits.h"

namespace qm::pcx {
namespace {

constexpr int kLargestField = 0xFFFF;
constexpr std::uint8_t kPaletteMark = 12;
constexpr int kTrailingPaletteVersion = 5;

void PcxEncodeRow(ByteView line, ByteWriter& out) {
    while (!line.empty()) {
        const int limit = std::min<int>(line.size(), kLongestRun);
        int count = 1;
        while (count < limit && line[count] == line[0]) ++count;
        if (count > 1 || line[0] >= kRunFlags) out.U8(kRunFlags | count);
        out.U8(line[0]);
        line = line.subspan(count);
    }
}

Header ChooseHeader(QSize size, const TIOParamsVals& params) {
    Header header{.Version = params.PCXVersion,
                  .IsCompressed = params.PCXCompression != TIEPcxCompression::Uncompressed,
                  .Size = size,
                  .DpiX = params.GetDpiX(),
                  .DpiY = params.GetDpiY()};
    const int bits = params.BitsPerSample == 1 ? 1 : params.BitsPerSample * params.SamplesPerPixel;
    if (bits == 1 || bits == 4 || bits == 8) {
        header.BitsPerPlane = bits;
    } else {
        header.Planes = 3;
    }
    header.BytesPerLine = IERowLength(size.width(), header.BitsPerPlane, 16);
    // Readers look for a palette behind the rows only in files of the version that brought it.
    if (header.HasTrailingPalette()) header.Version = std::max(header.Version, kTrailingPaletteVersion);
    return header;
}

class ImageWriter {
public:
    ImageWriter(TStream& stream, const Header& header, TIEProgressState& progress)
        : stream_(stream), header_(header), width_(header.Size.width()), progress_(progress) {}

    void WriteBilevel(const BilevelImage& image);
    void WriteIndexed(const IndexedImage& image);
    void WriteColorPlanes(const TIEBitmap& image);

private:
    // `addRow` calls AddLine for each plane of a row.
    void WriteImage(std::span<const TRGB> palette, const std::function<void(int y)>& addRow);
    void AddLine(ByteView line);

    TStream& stream_;
    Header header_;
    int width_;
    TIEProgressState& progress_;
    ByteWriter pending_;
};

void ImageWriter::WriteImage(std::span<const TRGB> palette, const std::function<void(int)>& addRow) {
    header_.Palette.assign(palette.begin(), palette.end());
    WriteHeader(pending_, header_);
    progress_.Begin(header_.Size.height());
    progress_.Report(0);
    for (int y = 0; y < header_.Size.height(); ++y) {
        if (progress_.Aborted()) return;
        addRow(y);
        stream_.WriteBuffer(pending_.Take());
        progress_.Advance();
    }
    if (!header_.HasTrailingPalette()) return;
    pending_.U8(kPaletteMark);
    WritePalette(pending_, header_.Palette, kPaletteEntries);
    stream_.WriteBuffer(pending_.Take());
}

void ImageWriter::AddLine(ByteView line) {
    header_.IsCompressed ? PcxEncodeRow(line, pending_) : pending_.Write(line);
    pending_.Zeros(header_.BytesPerLine - line.size());  // a zero stands for itself in the run-length code too
}

void ImageWriter::WriteBilevel(const BilevelImage& image) {
    WriteImage(image.Palette, [&](int y) { AddLine(RowBytes(image.Bitmap(), y)); });
}

void ImageWriter::WriteIndexed(const IndexedImage& image) {
    Bytes indexes(width_);
    WriteImage(image.Palette(), [&](int y) {
        image.ReadRow(y, indexes);
        if (header_.BitsPerPlane == 8) return AddLine(indexes);
        Bytes nibbles;
        PackNibbles(indexes, nibbles);
        AddLine(nibbles);
    });
}

void ImageWriter::WriteColorPlanes(const TIEBitmap& image) {
    Bytes plane(width_);
    WriteImage({}, [&](int y) {
        for (const auto channel : kRedGreenBlue) {
            ReadChannelRow(image, y, channel, plane);
            AddLine(plane);
        }
    });
}

void WriteBitmap(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    if (bitmap.IsEmpty()) return progress.Abort();
    params.SamplesPerPixel = std::min(params.SamplesPerPixel, 3);
    std::optional<BilevelImage> bilevel;
    if (params.BitsPerSample == 1) bilevel.emplace(bitmap);
    // Other readers show every picture of one bit as black and white, whatever its colour map says, so two other
    // colours take a palette of 256 entries.
    if (bilevel && !bilevel->IsBlackAndWhite()) {
        bilevel.reset();
        params.BitsPerSample = 8;
        params.SamplesPerPixel = 1;
    }
    const Header header = ChooseHeader(bitmap.GetSize(), params);
    const int largest = std::max({bitmap.GetWidth() - 1, bitmap.GetHeight() - 1, header.BytesPerLine});
    if (largest > kLargestField) return progress.Abort("The picture is too large for a PCX file");
    params.BitsPerSample = header.BitsPerPlane;
    params.SamplesPerPixel = header.Planes;
    params.PCXVersion = header.Version;

    ImageWriter writer(stream, header, progress);
    if (header.Planes == 3) {
        writer.WriteColorPlanes(*ConvertedImage(bitmap, {ie24RGB}));
    } else if (bilevel) {
        writer.WriteBilevel(*bilevel);
    } else {
        writer.WriteIndexed(IndexedImage(bitmap, 1 << header.BitsPerPlane));
    }
}

}  // namespace
}  // namespace qm::pcx

namespace qm {

void PcxWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { pcx::WriteBitmap(stream, bitmap, params, progress); });
}

}  // namespace qm
